/*
 * Lets the player put a gem into a socket, swap the one in it or take it out. The popup must
 * already be a child of the equipment screen when setEquipmentGemReplace is called, since the
 * outgoing gem is asked of that parent. That call stores the choice, shows both gems and previews
 * the change in effect totals; onReplace sends the stored choice to the server. The role's
 * equipment and bag change only once a successful answer arrives, after which the screen is
 * refreshed and the popup closed.
 */
#include "Client/EquipmentScene/EquipmentGemReplace.h"

#include <tinyxml.h>

#include <map>
#include <memory>

#include "Battle/Role.h"
#include "Client/CTexture2DCache.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/ItemQuality.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/EquipmentScene/EquipmentScene.h"
#include "Client/EquipmentScene/GemEffectTotals.h"
#include "Client/WebAnswer.h"
#include "Client/WebRequest.h"
#include "Model/Arithmetic.h"
#include "Model/Equipment.h"
#include "Model/GameRes.h"
#include "Model/Item.h"
#include "Model/ItemManager.h"
#include "platform/audio/Audio.h"
#include "platform/base/Log.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderLibrary.h"

namespace {

constexpr const char* kSource = "Classes/Client/EquipmentScene/EquipmentGemReplace";
constexpr const char* kPlainFrame = "n_daojukuang1.png";

// Null while there is no client logic or it has no local role; callers check for it.
std::shared_ptr<Role> localRole() {
    std::shared_ptr<ClientLogic> logic = DC();
    return logic ? logic->getLocalRole() : nullptr;
}

// The bag entry a gem stands for: its own by GUID, else the stackable one.
std::shared_ptr<Item> bagGem(const Role& role, int gemId, const std::string& guid) {
    if (!role.m_items) return nullptr;
    return guid.empty() ? role.m_items->findItem(gemId) : role.m_items->findItemByGUID(guid);
}

}  // namespace

EquipmentGemReplace* EquipmentGemReplace::create() {
    return engine::create<EquipmentGemReplace>();
}

EquipmentGemReplace* EquipmentGemReplace::Load() {
    engine::NodeLoaderLibrary::getInstance()->registerNodeLoader("EquipmentGemReplace",
                                                                 EquipmentGemReplaceLoader::loader());
    return engine::LayoutReader::read<EquipmentGemReplace>("EquipmentGemReplace");
}

bool EquipmentGemReplace::init() {
    if (!engine::Sprite::init()) return false;
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    return true;
}

// Every touch that begins while the popup is up is its own.
bool EquipmentGemReplace::onTouchBegan(engine::Touch*) {
    // A popup that is hidden, itself or through a parent, lets the touch go on to what lies
    // beneath.
    return isVisibleInTree();
}

// Draws one side of the exchange. Id 0 or an id without item data gives the empty look: no icon,
// the plain frame, no glow.
void EquipmentGemReplace::showGem(int gemId, engine::Sprite* icon, engine::Sprite* frame,
                                  engine::Sprite* glow) {
    const TiXmlElement* item = gemId != 0 ? GameRes::resFindItemData(gemId) : nullptr;
    if (!item) {
        if (icon) icon->setVisible(false);
        if (frame) PopupSupport::showFrame(frame, kPlainFrame);
        if (glow) glow->setVisible(false);
        return;
    }
    const char* picture = item->Attribute("icon");
    if (icon && picture && *picture) {
        // Without a texture to show, the icon keeps the one it had.
        if (engine::Texture2D* texture = findTexture2D(picture)) icon->setTexture(texture);
    }
    if (icon) icon->setVisible(true);
    int star = 0;
    item->QueryIntAttribute("star", &star);
    // Only stars 1 to 5 choose a frame, so 3 gives "n_daojukuang3.png". Outside that range the
    // frame and glow stay as they were.
    if (star < 1 || star > 5) return;
    if (frame) PopupSupport::showFrame(frame, "n_daojukuang" + std::to_string(star) + ".png");
    ItemQuality::show(star, nullptr, glow);
}

void EquipmentGemReplace::setEquipmentGemReplace(int gemId, const std::string& gemGUID, int part, int slot) {
    engine::Audio::getInstance()->playEffect(kOpenSound);
    // Stored before anything is shown, because showChanges reads the gem, part and slot from these
    // fields and onReplace sends them later.
    m_gemId = gemId;
    m_gemGUID = gemGUID;
    m_part = part;
    m_slot = slot;

    int outgoingId = 0;
    std::string outgoingGUID;
    auto* screen = dynamic_cast<EquipmentScene*>(getParent());
    // Slot 0 stands for no socket, and then, as without an equipment screen for a parent, there is
    // no outgoing gem.
    if (slot != 0 && screen) {
        outgoingId = screen->getSlotGem(slot);
        outgoingGUID = screen->getSlotGemGUID(slot);
        screen->checkTutorial();
    }

    // The title and the button share one text: 1 for filling an empty socket, 2 for a swap, 3 for
    // taking a gem out. With no gem on either side the former texts stay.
    const char* key = nullptr;
    if (outgoingId == 0 && gemId != 0) key = "EquipmentGemReplace1";
    if (outgoingId != 0 && gemId == 0) key = "EquipmentGemReplace3";
    if (outgoingId != 0 && gemId != 0) key = "EquipmentGemReplace2";
    if (key) {
        const std::string text = GameRes::resGetUIMessage(key, true);
        if (m_lbbmTheme) m_lbbmTheme->setString(text);
        if (m_labBMBtnReplace) m_labBMBtnReplace->setString(text);
    }

    showGem(gemId, m_iconTo.get(), m_frameTo.get(), m_colorTo.get());
    if (outgoingId != 0) {
        showGem(outgoingId, m_icon.get(), m_frame.get(), m_color.get());
        // Needed even after showGem, so that the icon is shown again if an earlier call hid it.
        setEquipmentGemReplaceVisible(true);
    } else {
        setEquipmentGemReplaceVisible(false);
    }
    showChanges(outgoingId, outgoingGUID);
}

// Previews the exchange as lines of effect name and new total. The effects of the incoming gem are
// set off against those of the outgoing one, and what is left is applied to the role's present
// totals. Nothing of the role is altered.
void EquipmentGemReplace::showChanges(int outgoingId, const std::string& outgoingGUID) {
    // All lines are hidden first, so lines of an earlier choice don't linger when this one needs
    // fewer or there is no role.
    setEquipmentGemReplaceIntroVisible(false);
    std::shared_ptr<Role> role = localRole();
    if (!role) return;
    const std::map<int, int> totals = GemEffectTotals::of(*role);
    std::shared_ptr<Item> outgoing;
    if (outgoingId != 0 && !outgoingGUID.empty()) {
        outgoing = GemEffectTotals::socketedGem(*role, outgoingGUID);
    } else if (outgoingId != 0) {
        // A stackable gem has no GUID to look for: the socket's own.
        auto worn = role->m_equipment.find(m_part);
        if (worn != role->m_equipment.end() && worn->second) outgoing = worn->second->getGem(m_slot);
    }
    std::shared_ptr<Item> incoming = bagGem(*role, m_gemId, m_gemGUID);

    // Copies, as the netting below changes and erases entries that the items themselves must keep.
    std::map<int, int> gains = incoming ? incoming->m_gemEffects : std::map<int, int>();
    std::map<int, int> losses = outgoing ? outgoing->m_gemEffects : std::map<int, int>();
    // Leaves each effect on one side only. Gain 5 against loss 3 becomes gain 2; gain 3 against
    // loss 5 becomes loss 2. Equal amounts leave a gain of 0, which still gets a line with "(+0)".
    // Each branch moves the iterator on itself, since erase already returns the next entry.
    for (auto loss = losses.begin(); loss != losses.end();) {
        auto gain = gains.find(loss->first);
        if (gain == gains.end()) {
            ++loss;
        } else if (gain->second >= loss->second) {
            gain->second -= loss->second;
            loss = losses.erase(loss);
        } else {
            loss->second -= gain->second;
            gains.erase(gain);
            ++loss;
        }
    }

    int line = 0;
    // Writes the next free line. With a total of 7, a gain of 2 and the next threshold at 10, the
    // text is "9/10(+2)". The threshold is looked up for the total after the change, not before
    // it.
    auto write = [&](int effect, int amount, bool gain) {
        if (line >= kLines) return;
        auto total = totals.find(effect);
        // An effect the role doesn't have yet counts from 0.
        const int before = total != totals.end() ? total->second : 0;
        const int after = gain ? saturatedAdd(before, amount) : saturatedAdd(before, -amount);
        const std::string text = std::to_string(after) + "/" +
                                 std::to_string(GemEffectTotals::nextThreshold(effect, after)) +
                                 (gain ? "(+" : "(-") + std::to_string(amount) + ")";
        if (m_intro[line]) {
            m_intro[line]->setString(GemEffectTotals::name(effect));
            m_intro[line]->setVisible(true);
        }
        if (m_introEx[line]) {
            m_introEx[line]->setString(text);
            m_introEx[line]->setColor(gain ? kGainColour : kLossColour);
            m_introEx[line]->setVisible(true);
        }
        // Counts the line even if the layout lacks its labels, so the numbering stays fixed.
        ++line;
    };
    // Gains go first, so when there are more changes than kLines it is the losses at the end that
    // are dropped.
    for (const auto& [effect, amount] : gains) write(effect, amount, true);
    for (const auto& [effect, amount] : losses) write(effect, amount, false);
}

// Covers the outgoing side only. Showing touches just the icon, as showGem has set the frame and
// glow; hiding also puts back the plain frame and turns the glow off.
void EquipmentGemReplace::setEquipmentGemReplaceVisible(bool visible) {
    PopupSupport::show(m_icon, visible);
    if (visible) return;
    if (m_frame) PopupSupport::showFrame(m_frame.get(), kPlainFrame);
    PopupSupport::show(m_color, false);
}

void EquipmentGemReplace::setEquipmentGemReplaceIntroVisible(bool visible) {
    for (int line = 0; line < kLines; ++line) {
        PopupSupport::show(m_intro[line], visible);
        PopupSupport::show(m_introEx[line], visible);
    }
}

// Sends the choice as setEquipmentGemReplace stored it; gem id 0 asks for the gem to be taken out.
// Nothing is changed locally here, that waits for onReplaceResult.
void EquipmentGemReplace::onReplace(engine::Ref*) {
    engine::Audio::getInstance()->playEffect(kButtonSound);
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    WebRequest(WebRequest::Host::Game, "equipment.asmx", "replaceGem")
        .field("uid", logic->getUserId())
        .field("part", m_part)
        .field("slot", m_slot)
        .field("gemid", m_gemId)
        .field("gemGUID", m_gemGUID)
        .overlay(this, nullptr, false)
        .send(this, &EquipmentGemReplace::onReplaceResult);
}

// Applies the server's answer in a fixed order: check the result, change the socket, refill the
// bag, refresh the screen, close the popup. A refused answer leaves the popup open with its data
// as it was.
void EquipmentGemReplace::onReplaceResult(WebAnswer& answer) {
    if (!answer.readable()) return;
    answer.closeOverlay(true);
    const TiXmlElement* root = answer.result("ReplaceGemResult");
    // The text check keeps an empty or missing result from being judged by its number, as 0 means
    // success.
    if (!root || !WebAnswer::hasText(root->FirstChildElement("result")) ||
        WebAnswer::childInt(root, "result") != 0)
        return;
    std::shared_ptr<Role> role = localRole();
    if (!role) return;
    engine::Audio::getInstance()->playEffect(kDoneSound);
    // Taken from the answer rather than the fields, so the socket changed is the one the server
    // names even if the popup has been set to another since.
    const int part = WebAnswer::childInt(root, "part");
    const int slot = WebAnswer::childInt(root, "slot");
    const int gemId = WebAnswer::childInt(root, "gemid");
    const std::string guid = WebAnswer::childText(root, "gemGUID");

    auto worn = role->m_equipment.find(part);
    // Sockets count from 1 to s_gemSlots. An answer that fits no worn piece is logged, but the bag
    // and the screen are still brought up to date.
    if (worn == role->m_equipment.end() || !worn->second || slot < 1 || slot > Equipment::s_gemSlots) {
        engine::log("replaceGem: no socket %d of part %d", slot, part);
    } else {
        // Looked up before fillData below, because the bag in the answer may no longer hold the
        // gem. With id 0 and no GUID it stays null, and the socket is only emptied.
        std::shared_ptr<Item> gem = gemId != 0 || !guid.empty() ? bagGem(*role, gemId, guid) : nullptr;
        worn->second->extractGem(slot);
        worn->second->insertGem(gem, slot);
    }
    // Holds the parsed bag that items points into, so it must outlive fillData.
    TiXmlDocument bag;
    if (const TiXmlElement* items = WebAnswer::nested(root, "item", bag); items && role->m_items)
        role->m_items->fillData(items);

    // Closing the popup may drop the last other reference while this method is still running.
    engine::RefPtr<EquipmentGemReplace> keep(this);
    auto* screen = dynamic_cast<EquipmentScene*>(getParent());
    // Without an equipment screen as parent, only the role's data is updated.
    if (!screen) return;
    // The screen reads the role again, so these calls must follow the changes to socket and bag.
    screen->updateItemInfo();
    screen->switchEquipmentOrGem(EquipmentScene::kGemTab);
    screen->setEquipmentGemEffectViewAndSingle(EquipmentScene::kGemTab);
    onEquipmentGemReplaceClosed();
    // Uses the pointer taken before closing, as the popup has no parent any more; the tutorial is
    // checked with the popup gone.
    screen->checkTutorial();
}

void EquipmentGemReplace::onClose(engine::Ref*) {
    engine::Audio::getInstance()->playEffect(kButtonSound);
    onEquipmentGemReplaceClosed();
}

// The common way out for the close button and a finished replacement; it plays no sound itself.
// The screen clears its gem selection and lets go of the popup.
void EquipmentGemReplace::onEquipmentGemReplaceClosed() {
    // getParent is still called after the screen has released its reference.
    engine::RefPtr<EquipmentGemReplace> keep(this);
    if (auto* screen = dynamic_cast<EquipmentScene*>(getParent())) {
        screen->setEquipmentGemSingleUnselected(0);
        screen->releaseReplacePopup(this);
    }
    if (getParent()) removeFromParentAndCleanup(true);
}

bool EquipmentGemReplace::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmTheme", m_lbbmTheme);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "equipmentGemReplaceIcon", m_icon);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "equipmentGemReplaceIconFrame", m_frame);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "equipmentGemReplaceIconColor", m_color);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "equipmentGemReplaceIconTo", m_iconTo);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "equipmentGemReplaceIconFrameTo", m_frameTo);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "equipmentGemReplaceIconColorTo", m_colorTo);
    for (int line = 0; line < kLines; ++line) {
        // The layout counts lines from 1, so m_intro[0] is "equipmentGemReplaceIntroTo1" and
        // m_introEx[0] is "equipmentGemReplaceIntroToEx1".
        const std::string number = std::to_string(line + 1);
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("equipmentGemReplaceIntroTo" + number).c_str(),
                           m_intro[line]);
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("equipmentGemReplaceIntroToEx" + number).c_str(),
                           m_introEx[line]);
    }
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnEquipmentGemReplace1", m_btnReplace);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMBtnEquipmentGemReplace1", m_labBMBtnReplace);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnEquipmentGemReplaceClose", m_btnClose);
    return false;
}

engine::Selector<engine::Ref*> EquipmentGemReplace::resolveControlSelector(engine::Ref*,
                                                                           const std::string& selectorName) {
    if (selectorName == "onReplace") return engine::selector(this, &EquipmentGemReplace::onReplace);
    if (selectorName == "onClose") return engine::selector(this, &EquipmentGemReplace::onClose);
    return {};
}

// Only hides the lines, as neither the gem nor the socket is known until setEquipmentGemReplace is
// called.
void EquipmentGemReplace::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    setEquipmentGemReplaceIntroVisible(false);
}
