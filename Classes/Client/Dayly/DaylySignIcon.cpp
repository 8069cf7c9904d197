/*
 * Builds one day's icon from the layout "DaylySignIcon", whose named children assignMember ties to
 * the fields that the getters hand out; the icon's loader must be registered before Load is
 * called.
 */
#include "Client/Dayly/DaylySignIcon.h"

#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"

namespace {

constexpr const char* kSource = "Classes/Client/Dayly/DaylySignIcon";

}  // namespace

DaylySignIcon* DaylySignIcon::create() {
    return engine::create<DaylySignIcon>();
}

DaylySignIcon* DaylySignIcon::Load() {
    return engine::LayoutReader::read<DaylySignIcon>("DaylySignIcon");
}

bool DaylySignIcon::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "IconSpr", m_IconSpr);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "dayLBBM", m_dayLBBM);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "numberLBBM", m_numberLBBM);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "isEnabledSpr", m_isEnabledSpr);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "IsFinishSpr", m_IsFinishSpr);
    // A name that none of the bindings takes is reported as not assigned.
    return false;
}
