// The equipment screen's gem tabs: the sockets of the shown piece, the
// bag's gems a page at a time, the drag of a gem onto or off a socket, the
// operations the gem popups call, and the crafting tab.
#include <tinyxml.h>

#include <memory>

#include "Battle/Role.h"
#include "Client/CTexture2DCache.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/ItemQuality.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/EquipmentScene/EquipmentGemReplace.h"
#include "Client/EquipmentScene/EquipmentGemSingle.h"
#include "Client/EquipmentScene/EquipmentGemTips.h"
#include "Client/EquipmentScene/EquipmentGems.h"
#include "Client/EquipmentScene/EquipmentMaterials.h"
#include "Client/EquipmentScene/EquipmentScene.h"
#include "Client/WebAnswer.h"
#include "Client/WebRequest.h"
#include "Model/Equipment.h"
#include "Model/GameRes.h"
#include "Model/Item.h"
#include "Model/ItemManager.h"
#include "Model/XmlRead.h"
#include "platform/audio/Audio.h"
#include "platform/touch/Touch.h"

namespace {

constexpr const char* kLitAltar = "jm_jitanliang.png";
constexpr const char* kAltar = "jm_jitan.png";
constexpr const char* kItemService = "ItemService.asmx";

void playEffect(const char* sound) {
    engine::Audio::getInstance()->playEffect(sound);
}

void showMessage(const std::string& key, engine::Node* on) {
    MessageBox2::onSetMessage(GameRes::resGetUIMessage(key, true), on, true, "", nullptr);
}

// The bag entries the gem list shows: real items, held, with gem effects.
bool listed(const Item& item) {
    return item.m_itemIndex != 0 && item.m_count != 0 && !item.m_gemEffects.empty();
}

}  // namespace

// ---- Sockets and the gem list ----

void EquipmentScene::findAndShowGems() {
    // Socket numbers run from 1 while m_sockets counts from 0. Without a shown piece each bound
    // socket is set empty and locked, and dropDrag then opens no popup for it.
    std::shared_ptr<Equipment> piece = shownPiece();
    for (int slot = 1; slot <= kSockets; ++slot) {
        EquipmentGems* socket = m_sockets[slot - 1].get();
        if (!socket) continue;
        std::shared_ptr<Item> gem = piece ? piece->getGem(slot) : nullptr;
        socket->setEquipmentGems(gem ? gem->m_itemIndex : 0, piece ? piece->isLocked(slot) : true,
                                 m_shownPart, slot, gem ? gem->m_GUID : std::string());
    }
}

// The tab number has no influence: the page counter and the tiles depend on s_gemPage and the
// hero's bag alone.
void EquipmentScene::setEquipmentGemEffectViewAndSingle(int) {
    if (engine::LabelBMFont* count = getCaption("equipmentGemPageCount"))
        count->setString(std::to_string(s_gemPage) + "/" + std::to_string(kGemPages));
    setGemSingleDisplay();
}

// Hides each tile before filling any, so a short last page leaves no gems of the former page
// behind. Without a hero or a bag the list stays empty.
void EquipmentScene::setGemSingleDisplay() {
    for (const auto& tile : m_gemSingles) {
        if (tile) tile->setEquipmentGemSingleVisible(false);
    }
    std::shared_ptr<Role> role = hero();
    if (!role || !role->m_items) return;
    // On page 2 first is 20, so entries 20 to 39 fill tiles 0 to 19.
    const int first = (s_gemPage - 1) * kGemTiles;
    int entry = 0;
    for (const auto& item : role->m_items->getItems()) {
        if (!item || !listed(*item)) continue;
        if (entry >= first + kGemTiles) break;
        if (entry >= first) {
            if (EquipmentGemSingle* tile = m_gemSingles[entry - first].get())
                tile->setEquipmentGemSingle(item->m_itemIndex, item->m_count, item->m_GUID);
        }
        // Counts listed entries only, so the items skipped above leave no gaps between the tiles.
        ++entry;
    }
}

// Tips are closed and the sound is played even at the ends of the range. The page does not wrap: a
// step of -1 on page 1 gives 0 and changes nothing.
void EquipmentScene::turnGemPage(int step) {
    setAllTipsClosed();
    playEffect(kButtonSound);
    const int page = s_gemPage + step;
    if (page < 1 || page > kGemPages) return;
    s_gemPage = page;
    setEquipmentGemEffectViewAndSingle(m_shownTab);
}

void EquipmentScene::onEquipmentGemPageLeft(engine::Ref*) {
    turnGemPage(-1);
}

void EquipmentScene::onEquipmentGemPageRight(engine::Ref*) {
    turnGemPage(1);
}

// Marks one socket and clears the others, so a slot outside 1 to 6, such as 0, clears them all.
void EquipmentScene::setSlotGemSelectedState(int slot, bool switchToGems) {
    for (int n = 1; n <= kSockets; ++n) {
        if (m_sockets[n - 1]) m_sockets[n - 1]->setSelectedState(n == slot);
    }
    if (switchToGems) switchEquipmentToGemFromClickGem();
}

// Moves the tab highlight in code and then redraws as the gem tab. m_shownTab is set before the
// refresh calls so that they already find the new tab in it.
void EquipmentScene::switchEquipmentToGemFromClickGem() {
    for (int tab : {kEquipmentTab, kCraftingTab}) {
        if (m_menuItems[tab]) m_menuItems[tab]->unselected();
        if (engine::LabelBMFont* caption = getCaption("menuItemEffect" + std::to_string(tab)))
            caption->setOpacity(kDimCaption);
    }
    if (m_menuItems[kGemTab]) m_menuItems[kGemTab]->selected();
    if (engine::LabelBMFont* caption = getCaption("menuItemEffect4")) caption->setOpacity(kLitCaption);
    m_shownTab = kGemTab;
    updateItemInfo();
    switchEquipmentOrGem(kGemTab);
    setEquipmentGemEffectViewAndSingle(kGemTab);
}

// Gives 0 for an empty socket, for a number outside 1 to 6 and for a socket the layout has not
// bound.
int EquipmentScene::getSlotGem(int n) const {
    EquipmentGems* socket = getSocket(n);
    return socket ? socket->getGemId() : 0;
}

std::string EquipmentScene::getSlotGemGUID(int n) const {
    EquipmentGems* socket = getSocket(n);
    return socket ? socket->getGemGUID() : std::string();
}

void EquipmentScene::setEquipmentGemSingleUnselected(int) {
    for (const auto& tile : m_gemSingles) {
        if (tile) tile->unselectEquipmentGemSingle();
    }
}

void EquipmentScene::resetGemEff() {
    const engine::Size& size = getContentSize();
    celebrate("EquipmentGemReset", engine::Point(size.width / 2, size.height / 2));
}

// Moves the tutorial on from step 87 to 88 or from 88 to 89; at other steps the call does nothing.
void EquipmentScene::checkTutorial() {
    const int step = Tutorial::getTutorialStep();
    if (step == 87 || step == 88) Tutorial::onSetTutorial(this, step + 1);
}

void EquipmentScene::setGemTips(EquipmentGemTips* tips) {
    m_gemTips = tips;
}

void EquipmentScene::releaseGemTips(EquipmentGemTips* tips) {
    if (m_gemTips == tips) m_gemTips = nullptr;
}

void EquipmentScene::releaseReplacePopup(EquipmentGemReplace* popup) {
    if (m_replacePopup == popup) m_replacePopup = nullptr;
}

// ---- The drag ----

bool EquipmentScene::onTouchBegan(engine::Touch* touch) {
    // The start is kept in the screen's own coordinates because startDrag compares it with the
    // bounding boxes of tiles and sockets. Clearing m_dragging lets onTouchEnded ignore a touch
    // that never becomes a drag.
    m_touchStart = convertTouchToNodeSpace(touch);
    m_dragging = false;
    return true;
}

void EquipmentScene::onTouchMoved(engine::Touch* touch) {
    const engine::Point at = convertTouchToNodeSpace(touch);
    // A touch has to travel more than 15 from its start to count as a drag, so a slightly unsteady
    // tap picks nothing up. The same test holds during a drag: back within that distance, or with
    // a popup visible, the picture stays where it last was.
    if (at.distance(m_touchStart) <= kDragDistance || anyPopupVisible()) return;
    if (m_dragPicture) {
        m_dragPicture->setPosition(at);
        return;
    }
    if (startDrag(at)) playEffect(kDragSound);
}

// Chooses the gem by the point where the touch began, since the finger has already moved beyond
// the drag distance, and places the picture at the current point. A gemId of 0 means nothing was
// found.
bool EquipmentScene::startDrag(const engine::Point& at) {
    int gemId = 0;
    int count = 0;
    std::string guid;
    for (const auto& tile : m_gemSingles) {
        if (tile && tile->isShown() && tile->getBoundingBox().containsPoint(m_touchStart)) {
            gemId = tile->getGemId();
            count = tile->getCount();
            guid = tile->getGemGUID();
            break;
        }
    }
    // The gemId condition skips the sockets when a tile was hit and ends the loop after the first
    // socket that matches. The count is 1 because a socket holds a single gem.
    for (int n = 0; gemId == 0 && n < kSockets; ++n) {
        EquipmentGems* socket = m_sockets[n].get();
        if (socket && socket->getGemId() != 0 && socket->isVisibleInTree() &&
            socket->getBoundingBox().containsPoint(m_touchStart)) {
            gemId = socket->getGemId();
            count = 1;
            guid = socket->getGemGUID();
        }
    }
    if (gemId == 0) return false;
    EquipmentGemSingle* picture = EquipmentGemSingle::Load();
    if (!picture) return false;
    // Set only once the picture exists, so a failed load leaves no drag for onTouchEnded to
    // finish.
    m_dragging = true;
    picture->setEquipmentGemSingle(gemId, count, guid);
    picture->setPosition(at);
    addChild(picture);
    m_dragPicture = picture;
    return true;
}

void EquipmentScene::onTouchEnded(engine::Touch* touch) {
    if (!m_dragging) return;
    // dropDrag reads the gem's id and GUID from the picture, so it has to run before the picture
    // is removed.
    dropDrag(convertTouchToNodeSpace(touch));
    removeDragPicture();
}

void EquipmentScene::onTouchCancelled(engine::Touch*) {
    // A cancelled touch drops nothing: the picture goes and no replace popup opens.
    removeDragPicture();
}

void EquipmentScene::removeDragPicture() {
    if (m_dragPicture && m_dragPicture->getParent()) m_dragPicture->removeFromParentAndCleanup(true);
    m_dragPicture = nullptr;
    m_dragging = false;
}

int EquipmentScene::socketHolding(const std::string& guid) const {
    if (guid.empty()) return 0;
    for (int n = 1; n <= kSockets; ++n) {
        EquipmentGems* socket = getSocket(n);
        if (socket && socket->isVisibleInTree() && socket->getGemGUID() == guid) return n;
    }
    return 0;
}

// Turns the drop point into a replace popup. A gem already in a shown socket opens the popup for
// its own slot with gem 0, wherever it lands: one dragged from socket 2 to an open socket 5 asks
// about slot 2. Another gem opens it for the socket that was hit, and does nothing outside the
// sockets.
void EquipmentScene::dropDrag(const engine::Point& at) {
    if (!m_dragPicture) return;
    const int gemId = m_dragPicture->getGemId();
    const std::string guid = m_dragPicture->getGemGUID();
    bool lockedHit = false;
    for (int n = 1; n <= kSockets; ++n) {
        EquipmentGems* socket = getSocket(n);
        if (!socket || !socket->isVisibleInTree() || !socket->getBoundingBox().containsPoint(at)) continue;
        if (socket->isLocked()) {
            // A locked socket does not end the search, so an open one also under the point still
            // takes the drop. If only locked ones were hit, the drop is ignored, even for a gem
            // that came from a socket.
            lockedHit = true;
            continue;
        }
        playEffect(kDragSound);
        if (int own = socketHolding(guid)) {
            openReplacePopup(0, "", own);
        } else {
            openReplacePopup(gemId, guid, n);
        }
        return;
    }
    if (lockedHit) return;
    if (int own = socketHolding(guid)) openReplacePopup(0, "", own);
}

void EquipmentScene::openReplacePopup(int gemId, const std::string& gemGUID, int slot) {
    if (m_replacePopup) {
        // The local reference keeps the old popup alive while it is taken off the screen. The
        // member is cleared first, so a releaseReplacePopup call during the removal finds nothing
        // to clear.
        engine::RefPtr<EquipmentGemReplace> old = m_replacePopup;
        m_replacePopup = nullptr;
        if (old->getParent()) old->removeFromParentAndCleanup(true);
    }
    EquipmentGemReplace* popup = EquipmentGemReplace::Load();
    if (!popup) return;
    addChild(popup);
    popup->setEquipmentGemReplace(gemId, gemGUID, m_shownPart, slot);
    popup->setPosition(kPopupCentre);
    m_replacePopup = popup;
}

// ---- The crafting tab ----

void EquipmentScene::onSelectGem(engine::Ref* sender) {
    // Unlights every gem entry before lighting the sender, so at most one is lit. The gem is
    // chosen before the screen is refreshed.
    setAllTipsClosed();
    playEffect(kTabSound);
    for (int tag = kFirstCraftingGemTag; tag <= kLastCraftingGemTag; ++tag) {
        if (m_menuItems[tag]) m_menuItems[tag]->unselected();
    }
    auto* item = dynamic_cast<engine::MenuItem*>(sender);
    if (!item) return;
    item->selected();
    const int tag = item->getTag();
    const bool known = tag >= kFirstCraftingGemTag && tag <= kLastCraftingGemTag;
    // Tags 6 to 10 stand for gems 1001 to 1005: tag 8 gives 1001 + 8 - 6 = 1003. A tag outside the
    // range selects gem 0, for which onGemCreate sends no request.
    selectGem(known ? kFirstCraftingGem + tag - kFirstCraftingGemTag : 0, "");
    m_craftingTabTag = tag;
    updateItemInfo();
    setEquipmentGemEffectViewAndSingle(tag);
}

void EquipmentScene::selectGem(int gemId, const std::string&) {
    m_craftingGem = gemId;
    const TiXmlElement* gem = GameRes::resFindItemData(gemId);
    const std::string icon = gem ? xml::textOr(gem, "icon") : std::string();
    const std::string name = gem ? xml::textOr(gem, "name") : std::string();
    const std::string intro = gem ? xml::textOr(gem, "intro") : std::string();
    // An empty icon, name or intro leaves the former one on the panel, while the cost falls back
    // to 0 for an unknown gem.
    if (!icon.empty())
        PopupSupport::showFrame(dynamic_cast<engine::Sprite*>(getMember("sprGemCrtGem")), icon);
    engine::LabelBMFont* nameLabel = getCaption("lbbmGemCrtName");
    if (!name.empty() && nameLabel) nameLabel->setString(name);
    if (engine::LabelTTF* label = dynamic_cast<engine::LabelTTF*>(getMember("labGemCrtIntro"));
        label && !intro.empty())
        label->setString(intro);
    if (engine::LabelBMFont* cost = getCaption("lbbmGemCrtCost"))
        cost->setString(std::to_string(gem ? xml::intOr(gem, "gemcost", 0) : 0));
    ItemQuality::show(gem ? xml::intOr(gem, "star", 0) : 0, nameLabel, nullptr);

    std::shared_ptr<Role> role = hero();
    const TiXmlElement* materials = gem ? gem->FirstChildElement("materials") : nullptr;
    int shown = 0;
    // Starts true and is cleared by the first material that falls short, so a gem that lists no
    // materials lights the altar.
    bool allEnough = true;
    for (const TiXmlElement* material = materials ? materials->FirstChildElement("material") : nullptr;
         material && shown < kCraftingTiles; material = material->NextSiblingElement("material"), ++shown) {
        const int id = xml::intOr(material, "id", 0);
        const int need = xml::intOr(material, "num", 0);
        const TiXmlElement* data = GameRes::resFindItemData(id);
        const int held = role && role->m_items ? role->m_items->findItemNum(id) : 0;
        // Widened before subtracting so that extreme values cannot overflow int. Needing 3 and
        // holding 3 gives 0, which is enough.
        const bool enough = static_cast<long long>(need) - held <= 0;
        allEnough = allEnough && enough;
        if (EquipmentMaterials* tile = m_equipmentGemMaterials[shown].get()) {
            tile->setEquipmentMaterials(id, data ? xml::textOr(data, "icon") : std::string(),
                                        data ? xml::intOr(data, "star", 0) : 0,
                                        std::to_string(held) + "/" + std::to_string(need), enough);
        }
    }
    PopupSupport::showFrame(dynamic_cast<engine::Sprite*>(getMember("sprGemCrtAltar")),
                            allEnough ? kLitAltar : kAltar);
    // Hides the tiles the recipe does not use: with four materials, tiles 0 to 3 show and tiles 4
    // and 5 are hidden.
    for (int tile = 0; tile < kCraftingTiles; ++tile) {
        if (m_equipmentGemMaterials[tile])
            m_equipmentGemMaterials[tile]->setEquipmentMaterialsVisible(tile < shown);
    }
}

// Only the number of gems is checked before the request; other refusals come back as result codes
// in onGemCreateResult.
void EquipmentScene::onGemCreate(engine::Ref*) {
    playEffect(kButtonSound);
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = hero();
    if (m_craftingGem == 0 || !logic || !role) return;
    // The limit of 60 equals the three pages of 20 tiles that the gem list can show.
    if (role->m_items && role->m_items->GetGemSize() >= kGemLimit) {
        showMessage("ComposeItemError4", this);
        return;
    }
    WebRequest(WebRequest::Host::Game, kItemService, "composeItem")
        .field("uid", logic->getUserId())
        .field("itemID", m_craftingGem)
        .overlay(this)
        .send(this, &EquipmentScene::onGemCreateResult);
}

void EquipmentScene::onGemCreateResult(WebAnswer& answer) {
    if (!answer.readable()) return;
    answer.closeOverlay(true);
    const TiXmlElement* root = answer.result("ComposeItemResult");
    std::shared_ptr<Role> role = hero();
    // An answer whose result has no text ends here, so that it is never taken for the 0 that means
    // success.
    if (!root || !role || !WebAnswer::hasText(root->FirstChildElement("result"))) return;
    const int result = WebAnswer::childInt(root, "result");
    if (result >= 1 && result <= 3) {
        showMessage("ComposeItemError" + std::to_string(result), this);
        return;
    }
    if (result != 0) return;
    playEffect(kCraftSound);
    int value = 0;
    // The answer carries new balances, not differences, and a value it does not give leaves the
    // hero's own untouched.
    if (WebAnswer::childInt(root, "gold", value)) role->m_money = value;
    if (WebAnswer::childInt(root, "diamond", value)) role->m_diamond = value;
    // Owns the nested item data, so it has to outlive the fillData call that reads it.
    TiXmlDocument bag;
    if (const TiXmlElement* items = WebAnswer::nested(root, "item", bag); items && role->m_items)
        role->m_items->fillData(items);
    const std::string guid = WebAnswer::childText(root, "itemGUID");
    // The hero's data is already updated here, so selectGem counts the materials left after
    // crafting. The tiles are refilled before the search below, which relies on their GUIDs.
    updateItemInfo();
    selectGem(m_craftingGem, guid);
    setGemSingleDisplay();
    if (!guid.empty()) {
        // Searches the tiles of the current page only, so a new gem that falls on another page is
        // not selected. Without a GUID there is nothing to search for.
        for (const auto& tile : m_gemSingles) {
            if (tile && tile->getGemId() != 0 && tile->getGemGUID() == guid) {
                tile->onEquipmentGemSingleSelected();
                break;
            }
        }
    }
    const engine::Size& size = getContentSize();
    celebrate("ComposeItem", engine::Point(size.width / 2, size.height / 2));
    if (Tutorial::getTutorialStep() == 84) Tutorial::onSetTutorial(this, 85);
}
