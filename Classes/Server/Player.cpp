#include "Server/Player.h"

#include "Battle/Role.h"
#include "Server/ServerLogic.h"

Player::~Player() {
    // A replaced or removed player must not stay its role's controller: the
    // role may live on in a battle and would notify a dead object.
    if (m_role && m_role->getControl() == this) m_role->setControl(nullptr);
}

void Player::notify(const std::shared_ptr<GameEvent>& event) {
    if (m_caching) {
        m_cache.push_back(event);
        return;
    }
    m_server->send2Client(event, m_pid);
}

void Player::cacheEnd() {
    m_caching = false;
    // Taken out first: a notice sent now may make the server cache again.
    std::vector<std::shared_ptr<GameEvent>> held;
    held.swap(m_cache);
    for (const auto& event : held) notify(event);
    // Nothing cached again: the emptied buffer is kept for the next round.
    if (m_cache.empty()) {
        held.clear();
        m_cache.swap(held);
    }
}

void Player::controlRole(std::shared_ptr<Role> role) {
    m_role = std::move(role);
    if (m_role) m_role->setControl(this);
}

void Player::backcontrolRole(std::shared_ptr<Role> role) {
    controlRole(std::move(role));
}

void Player::resetRole() {
    m_role.reset();
    m_cache.clear();
    m_caching = false;
}
