/*
 * Builds the notice page from its layout: reading it binds the label, and the loaded callback then
 * fills that label from the client logic.
 */
#include "Client/Guild/GuildCenter.h"

#include "Client/ClientLogic.h"
#include "Client/StandInLog.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SpriteLoader.h"

namespace {
constexpr const char* kSource = "Classes/Client/Guild/GuildCenter";
}  // namespace

GuildCenter* GuildCenter::create() {
    return engine::create<GuildCenter>();
}

GuildCenter* GuildCenter::Load(GuildFrame*) {
    StandInLog::record("GuildCenter::Load");
    engine::registerClass<GuildCenter, engine::SpriteLoader>("GuildCenter");
    return engine::LayoutReader::read<GuildCenter>("GuildCenter");
}

bool GuildCenter::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labNotice", m_labNotice);
    return false;
}

// The notice is read once per loaded layout; a later change in the client logic does not reach
// this label by itself. Without client logic the label is emptied.
void GuildCenter::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (m_labNotice) m_labNotice->setString(logic ? logic->getGuildNotice() : "");
}
