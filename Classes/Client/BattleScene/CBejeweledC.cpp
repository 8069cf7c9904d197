/*
 * Builds a gem's picture from its stone type and keeps picture, tint and glow in step as the gem
 * changes. Creation and a type change both go through build(), which reads m_table unchecked, so
 * the type must be set first. After clear(), state and type changes do nothing.
 */
#include "Client/BattleScene/CBejeweledC.h"

#include "Battle/Board/BejeweledBits.h"
#include "Battle/Board/CBejeweledTableMap.h"
#include "Client/BattleScene/BoardViewLink.h"
#include "Client/CTexture2DCache.h"
#include "Client/GameAnimationManager.h"

using namespace engine;

namespace {
const Color3B kActingTint{255, 255, 255};
const Color3B kWaitingTint{150, 150, 150};

SpriteFrame* frameOf(const CBejeweledTable& table, int state) {
    return findFrame(table.name + (state == 1 ? "_l.png" : ".png"));
}
}  // namespace

CBejeweledC* CBejeweledC::bejeweledWithTOID(int tid, int oid) {
    const CBejeweledTable* table = CBejeweledTableMap::getInstance().find(tid);
    if (!table) return nullptr;
    CBejeweledC* gem = engine::create<CBejeweledC>(table, oid);
    if (gem) gem->setColor(BoardViewLink::isOwnSideActing() ? kActingTint : kWaitingTint);
    return gem;
}

CBejeweledC* CBejeweledC::bejeweledWithTOID(int tid, int oid, int x, int y) {
    CBejeweledC* gem = bejeweledWithTOID(tid, oid);
    if (gem) gem->setXY(x, y);
    return gem;
}

bool CBejeweledC::init(const CBejeweledTable* table, int oid) {
    m_table = table;
    m_oid = oid;
    build();
    return true;
}

void CBejeweledC::build() {
    if (m_sprite) removeChild(m_sprite, true);
    m_sprite = nullptr;
    // A rebuilt gem starts unpicked: one in state 1 that changes type shows the normal picture
    // again.
    m_state = 0;
    if (SpriteFrame* frame = frameOf(*m_table, 0)) {
        m_sprite = Sprite::createWithSpriteFrame(frame);
        // A new sprite doesn't know the node's tint, so a type change would lose it without this
        // copy.
        m_sprite->setColor(getColor());
        addChild(m_sprite);
    }
    if (m_table->use & BU_SQUARE_EXPLOSION) {
        GameAnimationManager::LightEffectOnBack(kBombGlowAnimation, this, 1.0f, -1);
    } else {
        GameAnimationManager::HideLightEffect(this);
    }
}

void CBejeweledC::clear() {
    m_table = nullptr;
    // The pointer doesn't own the sprite, so it is reset before the children go.
    m_sprite = nullptr;
    removeAllChildrenWithCleanup(true);
}

void CBejeweledC::setState(int state) {
    if (!m_sprite || state == m_state) return;
    // Other values are stored but keep the picture: after 1 then 2, the picked frame stays until
    // 0.
    m_state = state;
    if (state != 0 && state != 1) return;
    if (SpriteFrame* frame = frameOf(*m_table, state)) m_sprite->setDisplayFrame(frame);
}

void CBejeweledC::setChange(int tid, int oid) {
    if (!m_table) return;
    // Set before the type checks, so the new id holds even when the TID is the same or unknown.
    m_oid = oid;
    if (tid == m_table->TID) return;
    const CBejeweledTable* table = CBejeweledTableMap::getInstance().find(tid);
    if (!table) return;
    m_table = table;
    build();
}

void CBejeweledC::setColor(const Color3B& color) {
    Node::setColor(color);
    if (m_sprite) m_sprite->setColor(color);
}
