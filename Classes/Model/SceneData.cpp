/*
 * Builds a role's walk map as a chain of blocks and moves the role along it. init() must run
 * before move(), since it creates the blocks and sets the bus that each block's active() receives.
 */
#include "Model/SceneData.h"

#include "Model/EventOperator.h"
#include "Model/InputStream.h"
#include "Model/OutputStream.h"
#include "Model/Scene/MonsterBlock.h"
#include "Model/Scene/StartBlock.h"

namespace {
constexpr int kMonsterBlocks = 10;
constexpr int kMonsterId = 101;
}  // namespace

void SceneData::writeTo(OutputStream& out) const {
    out << m_first;
}

void SceneData::readFrom(InputStream& in) {
    in >> m_first;
}

void SceneData::init(EventOperator* bus) {
    m_bus = bus;
    m_blocks.clear();
    // The start block must exist before the loop, whose first pass links block 0 forward to block
    // 1.
    m_blocks[0] = std::make_shared<StartBlock>(0);
    m_currentBlock = 0;
    for (int id = 1; id <= kMonsterBlocks; ++id) {
        auto block = std::make_shared<MonsterBlock>(id, kMonsterId);
        m_blocks[id - 1]->m_links[kLinkForward] = id;
        block->m_links[kLinkBack] = id - 1;
        m_blocks[id] = block;
    }
}

void SceneData::move(Role* role, LinkDir direction) {
    auto current = m_blocks.find(m_currentBlock);
    if (current == m_blocks.end()) return;
    auto link = current->second->m_links.find(direction);
    if (link == current->second->m_links.end()) return;
    auto next = m_blocks.find(link->second);
    if (next == m_blocks.end()) return;
    // The position changes before the block acts. Stepping back from block 3 to block 2 starts a
    // battle again, as nothing marks a block as used.
    m_currentBlock = next->first;
    next->second->active(role, m_bus);
}

void SceneData::postEvent(const std::shared_ptr<GameEvent>& event) {
    if (m_bus) m_bus->notify(event.get());
}
