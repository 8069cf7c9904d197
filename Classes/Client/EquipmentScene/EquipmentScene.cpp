/*
 * Runs the equipment screen: it shows the hero's piece for one part, sends upgrade, smithing and
 * material purchases to the server, and writes the answers back into the role. Two values steer
 * the display, m_shownPart and m_shownTab. A change of either is stored first, then
 * switchEquipmentOrGem sets which panels show, then updateItemInfo fills them from the role;
 * answers alter the role and end in the same refresh. Each refresh also restarts the remedy list,
 * the priced set of missing materials. Layout nodes sit in maps by member name, and lookups give
 * null for unbound ones.
 */
#include "Client/EquipmentScene/EquipmentScene.h"

#include <tinyxml.h>

#include <algorithm>

#include "Battle/Role.h"
#include "Client/CTexture2DCache.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/ExitBox.h"
#include "Client/CommonUI/ItemQuality.h"
#include "Client/CommonUI/ItemTips.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/EquipmentScene/Celebration.h"
#include "Client/EquipmentScene/EquipmentGemEffect.h"
#include "Client/EquipmentScene/EquipmentGemEffectSingle.h"
#include "Client/EquipmentScene/EquipmentGemEffectView.h"
#include "Client/EquipmentScene/EquipmentGemReplace.h"
#include "Client/EquipmentScene/EquipmentGemSingle.h"
#include "Client/EquipmentScene/EquipmentGemTips.h"
#include "Client/EquipmentScene/EquipmentGems.h"
#include "Client/EquipmentScene/EquipmentMaterials.h"
#include "Client/ItemScene/ItemScene.h"
#include "Client/ScreenScene.h"
#include "Client/ShopScene/ShopScene.h"
#include "Client/WebAnswer.h"
#include "Client/WebRequest.h"
#include "Model/Equipment.h"
#include "Model/EventCallback.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "Model/Item.h"
#include "Model/ItemManager.h"
#include "platform/actions/CallFunc.h"
#include "platform/audio/Audio.h"
#include "platform/director/Director.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderLibrary.h"
#include "platform/nodes/Scene.h"
#include "platform/touch/Touch.h"
#include "platform/touch/TouchDispatcher.h"

const engine::Point EquipmentScene::kPopupCentre(480, 320);
// Static, so the value outlives a single screen and is still there when the next one is built.
int EquipmentScene::s_gemPage = 1;

namespace {

constexpr const char* kSource = "Classes/Client/EquipmentScene/EquipmentScene";
constexpr const char* kEquipmentService = "equipment.asmx";
constexpr const char* kItemService = "ItemService.asmx";
// Bounds only the quality shown for the next grade; whether a next grade exists is decided by the
// equipment data.
constexpr int kMaxGrade = 5;

// Names that bindNamed accepts into m_captions. A label missing from this table is not bound
// there, and getCaption then returns null for it.
const char* const kCaptionNames[] = {"lbbmTitle",
                                     "menuItemEquipment0",
                                     "menuItemEquipment1",
                                     "menuItemEquipment2",
                                     "name",
                                     "lv",
                                     "lvTo",
                                     "effect",
                                     "equipmentEff",
                                     "equipmentEffTo",
                                     "cost",
                                     "labBM1",
                                     "labBM2",
                                     "labBMBtnUpgrade",
                                     "lbbmGemEff1",
                                     "lbbmGemEff2",
                                     "nextLevelName",
                                     "nextLevelEffect",
                                     "nextLevelEquipmentEff",
                                     "nextLevelLvRequire",
                                     "labBMBtnRemedy1",
                                     "labBMBtnRemedy2",
                                     "labBMBtnSmithing",
                                     "equipmentGemPageCount",
                                     "menuItemEffect3",
                                     "menuItemEffect4",
                                     "menuItemEffect5",
                                     "name2",
                                     "lbbmGemCrtName",
                                     "lbbmGemCrtCost",
                                     "lbbmGemCrt"};
const char* const kTextNames[] = {"labEnergy", "labGold", "labDiamond", "labGemCrtIntro"};
const char* const kSpriteNames[] = {"icon",
                                    "iconColor",
                                    "spr1",
                                    "spr3",
                                    "spr4",
                                    "spr5",
                                    "spr6",
                                    "spr7",
                                    "sprLevel1",
                                    "sprGemEff1",
                                    "sprGemEff2",
                                    "nextLevelIcon",
                                    "nextLevelIconColor",
                                    "sprNextLevel1",
                                    "sprNextLevel4",
                                    "sprBtnRemedy1",
                                    "common",
                                    "sprGemCrtBack",
                                    "sprGemCrtAltar",
                                    "sprGemCrtGem",
                                    "sprGemCrtCoin"};
const char* const kButtonNames[] = {
    "btnUpgrade", "btnEffect", "btnRemedy", "btnSmithing", "equipmentGemPageLeft", "equipmentGemPageRight",
    "btnGemCrt"};

// Texts set once on load. Two of them, "effect" and "nextLevelEffect", are later replaced by the
// text of the shown part.
const struct {
    const char* member;
    const char* key;
} kCaptionTexts[] = {
    {"menuItemEquipment0", "Equipment1"},
    {"menuItemEquipment1", "Equipment2"},
    {"menuItemEquipment2", "Equipment3"},
    {"name2", "Equipment4"},
    {"menuItemEffect3", "Equipment5"},
    {"menuItemEffect4", "Equipment6"},
    {"menuItemEffect5", "Equipment13"},
    {"labBM1", "Equipment7"},
    {"effect", "Equipment8"},
    {"labBM2", "Equipment9"},
    {"labBMBtnUpgrade", "Equipment10"},
    {"lbbmGemEff1", "Equipment11"},
    {"nextLevelEffect", "Equipment12"},
    {"labBMBtnSmithing", "Equipment13"},
    {"lbbmTitle", "Equipment14"},
    {"lbbmGemEff2", "Equipment15"},
    {"labBMBtnRemedy2", "MaterialRemedy2"},
    {"lbbmGemCrt", "Equipment13"},
};

// The part tab whose tag is the part lights its caption: the first tab
// shows part 1.
const char* partCaption(int tag) {
    switch (tag) {
        case 1:
            return "menuItemEquipment0";
        case 0:
            return "menuItemEquipment1";
        case 2:
            return "menuItemEquipment2";
        default:
            return nullptr;
    }
}

// Parts outside 0 to 2 give null, which callers must test before they build a text from it.
const char* effectKey(int part) {
    static const char* const kKeys[] = {"EquipmentEffect1", "EquipmentEffect2", "EquipmentEffect3"};
    return part >= 0 && part < 3 ? kKeys[part] : nullptr;
}

// Part 0 at grade 3 gives 103 and part 2 at grade 5 gives 305, so the parts stay apart as long as
// a grade is below 100.
int equipmentKey(int part, int grade) {
    return (part + 1) * 100 + grade;
}

std::string uiText(const std::string& key) {
    return GameRes::resGetUIMessage(key, true);
}

void playEffect(const char* sound) {
    engine::Audio::getInstance()->playEffect(sound);
}

void showMessage(const std::string& key, engine::Node* on) {
    MessageBox2::onSetMessage(uiText(key), on, true, "", nullptr);
}

// A missing file name or texture leaves the sprite with the picture it had.
void setTexture(engine::Sprite* sprite, const char* file) {
    if (!sprite || !file || !*file) return;
    if (engine::Texture2D* texture = findTexture2D(file)) sprite->setTexture(texture);
}

// The count of the first bag entry of the item index, whatever its GUID.
int firstEntryCount(const ItemManager* bag, int index) {
    if (!bag) return 0;
    for (const auto& item : bag->getItems()) {
        if (item && item->m_itemIndex == index) return item->m_count;
    }
    return 0;
}

// Each part stands for one figure of the hero: 0 for damage, 1 for maximum health, 2 for ap. These
// are the hero's current totals, not the share of the piece.
int stat(const Role& role, int part) {
    switch (part) {
        case 0:
            return role.getDamage(0, 1.0f);
        case 1:
            return role.getMaxHp();
        case 2:
            return role.getAp();
        default:
            return 0;
    }
}

// The base figure that matches stat for the same part. The previews are built from it: a tenth of
// it for the next level, the whole of it for the next grade.
int baseValue(const Role& role, int part) {
    switch (part) {
        case 0:
            return role.m_ad;
        case 1:
            return role.m_baseHp;
        case 2:
            return role.m_ap;
        default:
            return 0;
    }
}

// Returns whether the name belongs to the table, so assignMember can try one table after another.
// The map entry is created by the subscript and filled by the bind; the line is handed in so that
// the bind carries the place of the call, not of this template.
template <class T, size_t N>
bool bindNamed(const char* const (&names)[N], std::map<std::string, engine::RefPtr<T>>& slots,
               const std::string& memberName, engine::Node* node, int line) {
    for (const char* name : names) {
        if (memberName != name) continue;
        engine::bindMember(memberName, name, node, slots[name], kSource, "assignMember", line);
        return true;
    }
    return false;
}

// Uses find because a lookup must not add an empty entry, and the maps are const here.
template <class T>
T* named(const std::map<std::string, engine::RefPtr<T>>& slots, const std::string& name) {
    auto found = slots.find(name);
    return found != slots.end() ? found->second.get() : nullptr;
}

}  // namespace

EquipmentScene* EquipmentScene::create() {
    return engine::create<EquipmentScene>();
}

// The loaders are registered before the read because the reader needs them to build the screen's
// own node classes from their names in the layout.
EquipmentScene* EquipmentScene::Load() {
    engine::NodeLoaderLibrary* library = engine::NodeLoaderLibrary::getInstance();
    library->registerNodeLoader("EquipmentScene", EquipmentSceneLoader::loader());
    library->registerNodeLoader("EquipmentMaterials", EquipmentMaterialsLoader::loader());
    library->registerNodeLoader("EquipmentGemEffectView", EquipmentGemEffectViewLoader::loader());
    library->registerNodeLoader("EquipmentGemEffectSingle", EquipmentGemEffectSingleLoader::loader());
    library->registerNodeLoader("EquipmentGemSingle", EquipmentGemSingleLoader::loader());
    library->registerNodeLoader("EquipmentGems", EquipmentGemsLoader::loader());
    return engine::LayoutReader::read<EquipmentScene>("Equipment");
}

engine::Scene* EquipmentScene::scene() {
    return screenScene(Load());
}

bool EquipmentScene::init() {
    if (!engine::Layer::init()) return false;
    // The open flag is raised on creation and lowered in onExit, unlike the event handlers, which
    // go in with onEnter.
    if (std::shared_ptr<ClientLogic> logic = DC()) logic->setScreenOpen(ClientLogic::Screen::Equipment, true);
    return true;
}

EquipmentScene::~EquipmentScene() {
    // Repeats the removal done in onExit, so that no callback to this object is left in
    // ClientLogic once it is gone.
    installHandlers(false);
}

std::shared_ptr<Role> EquipmentScene::hero() const {
    std::shared_ptr<ClientLogic> logic = DC();
    return logic ? logic->getLocalRole() : nullptr;
}

// Null covers both a missing hero and a part the hero has no piece for; updateItemInfo turns the
// second case into an empty panel.
std::shared_ptr<Equipment> EquipmentScene::shownPiece() const {
    std::shared_ptr<Role> role = hero();
    if (!role) return nullptr;
    auto found = role->m_equipment.find(m_shownPart);
    return found != role->m_equipment.end() ? found->second : nullptr;
}

engine::MenuItem* EquipmentScene::getMenuItem(int index) const {
    return index >= 0 && index <= kLastCraftingGemTag ? m_menuItems[index].get() : nullptr;
}

engine::LabelBMFont* EquipmentScene::getCaption(const std::string& member) const {
    return named(m_captions, member);
}

engine::ControlButton* EquipmentScene::getButton(const std::string& member) const {
    return named(m_buttons, member);
}

// Searches the four maps in turn, so the panel lists below can mix labels, sprites and buttons by
// name alone. An unbound name gives null, which showGroup skips.
engine::Node* EquipmentScene::getMember(const std::string& member) const {
    if (engine::Node* node = named(m_captions, member)) return node;
    if (engine::Node* node = named(m_texts, member)) return node;
    if (engine::Node* node = named(m_sprites, member)) return node;
    return named(m_buttons, member);
}

// The callbacks are built afresh for both directions, so removal depends on the same object and
// method being named, not on a kept callback.
void EquipmentScene::installHandlers(bool install) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    EventCallback diamonds(this, &EquipmentScene::onUpdateDiamend);
    EventCallback tipsClosed(this, &EquipmentScene::onItemTipsClose);
    if (install) {
        logic->installLocalEventHandle(diamonds);
        logic->installLocalEventHandle(tipsClosed);
    } else {
        logic->uninstallLocalEventHandle(diamonds);
        logic->uninstallLocalEventHandle(tipsClosed);
    }
}

// The screen's delegate goes in after its children's, so that among equal
// priorities it sees a touch before the tiles do.
void EquipmentScene::onEnter() {
    engine::Layer::onEnter();
    engine::TouchDispatcher::getInstance()->addTargetedDelegate(this, kTouchPriority, false);
    installHandlers(true);
}

// Undoes onEnter and calls the base class last, while the handlers and the touch delegate are
// already gone.
void EquipmentScene::onExit() {
    installHandlers(false);
    if (std::shared_ptr<ClientLogic> logic = DC())
        logic->setScreenOpen(ClientLogic::Screen::Equipment, false);
    engine::TouchDispatcher::getInstance()->removeDelegate(this);
    engine::Layer::onExit();
}

void EquipmentScene::keyBackClicked() {
    ExitBox::onSetExit(this, true);
}

void EquipmentScene::showGroup(const std::vector<engine::Node*>& group, bool visible) {
    for (engine::Node* node : group) {
        if (node) node->setVisible(visible);
    }
}

// "iconColor" is left out on purpose of this list: its visibility depends on the grade as well as
// the tab, so switchEquipmentOrGem hides it and findAndShowEquipment shows it. "common" and
// "name2" belong to socketPanel, since the gem tab needs them too.
std::vector<engine::Node*> EquipmentScene::equipmentPanel() const {
    std::vector<engine::Node*> nodes;
    for (const char* name : {"icon",
                             "name",
                             "lv",
                             "lvTo",
                             "effect",
                             "equipmentEff",
                             "equipmentEffTo",
                             "cost",
                             "spr1",
                             "spr3",
                             "spr4",
                             "spr5",
                             "spr6",
                             "spr7",
                             "labBM1",
                             "labBM2",
                             "btnUpgrade",
                             "labBMBtnUpgrade",
                             "sprLevel1",
                             "nextLevelIcon",
                             "nextLevelIconColor",
                             "nextLevelName",
                             "nextLevelEffect",
                             "nextLevelEquipmentEff",
                             "nextLevelLvRequire",
                             "sprNextLevel1",
                             "sprNextLevel4",
                             "btnRemedy",
                             "sprBtnRemedy1",
                             "labBMBtnRemedy1",
                             "labBMBtnRemedy2",
                             "btnSmithing",
                             "labBMBtnSmithing"})
        nodes.push_back(getMember(name));
    for (const auto& tile : m_equipmentMaterials) nodes.push_back(tile.get());
    return nodes;
}

std::vector<engine::Node*> EquipmentScene::gemHeader() const {
    std::vector<engine::Node*> nodes;
    for (const char* name : {"btnEffect", "lbbmGemEff1", "lbbmGemEff2", "sprGemEff1", "sprGemEff2"})
        nodes.push_back(getMember(name));
    return nodes;
}

std::vector<engine::Node*> EquipmentScene::gemList() const {
    std::vector<engine::Node*> nodes;
    for (const char* name : {"equipmentGemPageLeft", "equipmentGemPageRight", "equipmentGemPageCount"})
        nodes.push_back(getMember(name));
    for (const auto& tile : m_gemSingles) nodes.push_back(tile.get());
    return nodes;
}

// The piece's picture, its name and the sockets around it, shared by the equipment and gem tabs
// and hidden only for crafting.
std::vector<engine::Node*> EquipmentScene::socketPanel() const {
    std::vector<engine::Node*> nodes{getMember("common"), getMember("name2")};
    for (const auto& socket : m_sockets) nodes.push_back(socket.get());
    return nodes;
}

std::vector<engine::Node*> EquipmentScene::craftingPanel() const {
    std::vector<engine::Node*> nodes;
    for (const char* name : {"sprGemCrtBack", "lbbmGemCrtName", "labGemCrtIntro", "sprGemCrtAltar",
                             "sprGemCrtGem", "sprGemCrtCoin", "lbbmGemCrtCost", "btnGemCrt", "lbbmGemCrt"})
        nodes.push_back(getMember(name));
    for (const auto& tile : m_equipmentGemMaterials) nodes.push_back(tile.get());
    return nodes;
}

// The equipment tab shows the equipment and socket panels, the gem tab the gem header, list and
// sockets, the crafting tab the gem header, list and crafting panel. Other values change nothing.
// The method does not store the tab; the caller sets m_shownTab and follows with updateItemInfo,
// which corrects some of the states set here.
void EquipmentScene::switchEquipmentOrGem(int tab) {
    if (tab < kEquipmentTab || tab > kCraftingTab) return;
    const bool equipment = tab == kEquipmentTab;
    const bool crafting = tab == kCraftingTab;
    showGroup(equipmentPanel(), equipment);
    // Only the hiding is done here. On the equipment tab the glow comes back through
    // ItemQuality::show once the grade is known.
    if (engine::Sprite* glow = named(m_sprites, "iconColor"); glow && !equipment) glow->setVisible(false);
    // Buttons are switched off as well as hidden. Enabling "btnRemedy" here is provisional: the
    // updateItemInfo that follows starts a new remedy list, which disables it until the prices are
    // in.
    for (const char* name : {"btnUpgrade", "btnRemedy", "btnSmithing"}) {
        if (engine::ControlButton* button = getButton(name)) button->setEnabled(equipment);
    }
    showGroup(gemHeader(), !equipment);
    showGroup(gemList(), !equipment);
    for (const char* name : {"equipmentGemPageLeft", "equipmentGemPageRight"}) {
        if (engine::ControlButton* button = getButton(name)) button->setEnabled(!equipment);
    }
    showGroup(socketPanel(), !crafting);
    showGroup(craftingPanel(), crafting);
    if (engine::ControlButton* craft = getButton("btnGemCrt")) craft->setEnabled(crafting);
    // The crafting gem tabs stand where the part tabs do: shown with the
    // crafting panel only.
    for (int tag = kFirstCraftingGemTag; tag <= kLastCraftingGemTag; ++tag) {
        if (!m_menuItems[tag]) continue;
        m_menuItems[tag]->setEnabled(crafting);
        m_menuItems[tag]->setVisible(crafting);
    }
    // The part tabs and their captions give way to the crafting gem tabs, so both must change
    // together or the two rows would overlap.
    for (int index = 0; index < kPartTabs; ++index) {
        if (m_menuItems[index]) {
            m_menuItems[index]->setVisible(!crafting);
            m_menuItems[index]->setEnabled(!crafting);
        }
        if (engine::LabelBMFont* caption = getCaption("menuItemEquipment" + std::to_string(index)))
            caption->setVisible(!crafting);
    }
}

// Fills the whole screen from the role for the current part and tab. It must run after any change
// to the role, m_shownPart or m_shownTab, and it starts price requests for materials that are
// short.
void EquipmentScene::updateItemInfo() {
    std::shared_ptr<Role> role = hero();
    if (!role) return;
    std::shared_ptr<Equipment> piece = shownPiece();
    const int part = m_shownPart;
    // Takes a long long so that the level plus one below is formed without overflow, even from the
    // largest int.
    auto setNumber = [this](const char* member, long long value) {
        if (engine::LabelBMFont* label = getCaption(member)) label->setString(std::to_string(value));
    };
    auto setText = [this](const char* member, int value) {
        if (engine::LabelTTF* label = named(m_texts, member)) label->setString(std::to_string(value));
    };
    setText("labEnergy", role->m_enegy);
    setText("labGold", role->m_money);
    setText("labDiamond", role->m_diamond);
    // Restricted to the equipment tab, as a refresh on another tab would otherwise enable the
    // buttons that switchEquipmentOrGem turned off.
    if (m_shownTab == kEquipmentTab) {
        for (const char* name : {"btnUpgrade", "btnSmithing"}) {
            if (engine::ControlButton* button = getButton(name)) button->setEnabled(piece != nullptr);
        }
    }
    if (!piece) {
        // A part the hero lacks: an empty panel.
        for (const char* name : {"lv", "lvTo", "equipmentEff", "equipmentEffTo", "cost", "name", "name2"}) {
            if (engine::LabelBMFont* label = getCaption(name)) label->setString("");
        }
        // An empty list followed by product id 0 hides the purchase controls, and the next-grade
        // preview goes with them.
        startRemedyList();
        calcRemedy(0, 0, 0);
        setNextLevelEquipmenVisible(false);
    } else {
        const int level = piece->m_level;
        setNumber("lv", level);
        setNumber("lvTo", static_cast<long long>(level) + 1);
        setNumber("cost", GameRes::resFindUpgradeCost(level));
        const int now = stat(*role, part);
        setNumber("equipmentEff", now);
        // The preview adds a tenth of the base in whole numbers: a total of 250 with a base of 85
        // shows 258, as 85 / 10 gives 8.
        setNumber("equipmentEffTo", part >= 0 && part < 3 ? now + baseValue(*role, part) / 10 : 0);
        findAndShowEquipment(part);
        findAndShowNextLevelEquipment(part);
    }
    findAndShowGems();
    // The step is read once, so a refresh moves the tutorial on by one step at most.
    const int step = Tutorial::getTutorialStep();
    if (step == 43) {
        Tutorial::onSetTutorial(this, 44);
    } else if (step == 71) {
        Tutorial::onSetTutorial(this, 72);
    } else if (step == 82) {
        Tutorial::onSetTutorial(this, 83);
    }
}

// Without data for the part and grade, the name and pictures shown before stay as they are.
void EquipmentScene::findAndShowEquipment(int part) {
    std::shared_ptr<Equipment> piece = shownPiece();
    if (!piece) return;
    const int grade = piece->m_power;
    const TiXmlElement* data = GameRes::resFindEquipmentData(equipmentKey(part, grade));
    if (!data) return;
    const char* name = data->Attribute("name");
    // The name appears twice, on the equipment panel and beside the sockets, so both labels get
    // the same text and quality colour.
    for (const char* member : {"name", "name2"}) {
        if (engine::LabelBMFont* label = getCaption(member)) {
            if (name) label->setString(name);
            ItemQuality::show(grade, label, nullptr);
        }
    }
    setTexture(named(m_sprites, "icon"), data->Attribute("icon"));
    setTexture(named(m_sprites, "common"), data->Attribute("common"));
    if (engine::LabelBMFont* effect = getCaption("effect"); effect && effectKey(part))
        effect->setString(uiText(effectKey(part)));
    // Skipped on other tabs, where this refresh would bring back the glow that
    // switchEquipmentOrGem has just hidden.
    if (m_shownTab == kEquipmentTab) ItemQuality::show(grade, nullptr, named(m_sprites, "iconColor"));
}

// The tiles are switched through their own method, which hides their parts and leaves the node's
// own flag to showGroup. The two flags stay independent, so a tile shows only when both its panel
// and its content are on.
void EquipmentScene::setNextLevelEquipmenVisible(bool visible) {
    for (const char* name : {"nextLevelName", "nextLevelIcon", "nextLevelIconColor", "nextLevelEffect",
                             "nextLevelEquipmentEff", "nextLevelLvRequire"}) {
        if (engine::Node* node = getMember(name)) node->setVisible(visible);
    }
    for (const auto& tile : m_equipmentMaterials) {
        if (tile) tile->setEquipmentMaterialsVisible(visible);
    }
}

// Previews the piece one grade up and gathers what that grade still costs. For part 1 at grade 2
// the record is 203; its materials fill the tiles, and those held in too small a number go into
// the remedy list.
void EquipmentScene::findAndShowNextLevelEquipment(int part) {
    std::shared_ptr<Equipment> piece = shownPiece();
    std::shared_ptr<Role> role = hero();
    if (!piece || !role) return;
    const int grade = piece->m_power;
    const TiXmlElement* next = GameRes::resFindEquipmentData(equipmentKey(part, grade + 1));
    // No record for the next grade means there is nothing to smith towards. That case and the
    // other tabs end with an empty remedy list and a hidden preview, so no prices are asked for.
    if (!next || m_shownTab != kEquipmentTab) {
        startRemedyList();
        calcRemedy(0, 0, 0);
        setNextLevelEquipmenVisible(false);
        return;
    }
    setNextLevelEquipmenVisible(true);
    if (engine::LabelBMFont* name = getCaption("nextLevelName"); name && next->Attribute("name"))
        name->setString(next->Attribute("name"));
    setTexture(named(m_sprites, "nextLevelIcon"), next->Attribute("icon"));

    // Must come before the first calcRemedy, or the shortages of the former part or grade would
    // remain in the list.
    startRemedyList();
    int tile = 0;
    const TiXmlElement* materials = next->FirstChildElement("materials");
    for (const TiXmlElement* material = materials ? materials->FirstChildElement("material") : nullptr;
         material && tile < kSmithingTiles; material = material->NextSiblingElement("material"), ++tile) {
        // QueryIntAttribute leaves its target alone when the attribute is missing, so the zeros
        // are the values used in that case.
        int id = 0;
        int need = 0;
        material->QueryIntAttribute("id", &id);
        material->QueryIntAttribute("num", &need);
        const TiXmlElement* item = GameRes::resFindItemData(id);
        int star = 0;
        int productId = 0;
        const char* icon = nullptr;
        if (item) {
            item->QueryIntAttribute("star", &star);
            item->QueryIntAttribute("productid", &productId);
            icon = item->Attribute("icon");
        }
        const int held = firstEntryCount(role->m_items.get(), id);
        // Formed in 64 bits and clamped below: need 5 with 2 held gives 3 missing, while need 5
        // with 9 held gives -4, passed on as 0.
        const long long shortage = static_cast<long long>(need) - held;
        // A material without a product id passes 0 here, which takes the purchase controls away
        // even when other materials could be bought.
        calcRemedy(productId, static_cast<int>(std::clamp<long long>(shortage, 0, INT32_MAX)), id);
        // The tile is shown before it is filled, because filling does not restore hidden parts.
        // With 2 held of 5 needed it reads "2/5" in the short colour.
        if (EquipmentMaterials* slot = m_equipmentMaterials[tile].get()) {
            slot->setEquipmentMaterialsVisible(true);
            slot->setEquipmentMaterials(id, icon ? icon : "", star,
                                        std::to_string(held) + "/" + std::to_string(need), shortage <= 0);
        }
    }
    // Continues from where the materials ended, so tiles left over from a longer recipe do not
    // keep their old content in view.
    for (; tile < kSmithingTiles; ++tile) {
        if (m_equipmentMaterials[tile]) m_equipmentMaterials[tile]->setEquipmentMaterialsVisible(false);
    }

    if (engine::LabelBMFont* effect = getCaption("nextLevelEffect"); effect && effectKey(part))
        effect->setString(uiText(effectKey(part)));
    // A grade adds the whole base figure where a level adds a tenth: a total of 250 with a base of
    // 80 shows 330.
    if (engine::LabelBMFont* value = getCaption("nextLevelEquipmentEff"))
        value->setString(
            std::to_string(part >= 0 && part < 3 ? stat(*role, part) + baseValue(*role, part) : 0));
    // Grade 4 shows the quality of grade 5; from grade 5 on the quality is left unchanged.
    if (grade >= 0 && grade < kMaxGrade)
        ItemQuality::show(grade + 1, getCaption("nextLevelName"), named(m_sprites, "nextLevelIconColor"));
    // The hiding has to stand here, after setNextLevelEquipmenVisible(true), which has just shown
    // this label along with the rest of the preview.
    if (engine::LabelBMFont* requirement = getCaption("nextLevelLvRequire")) {
        requirement->setColor(engine::Color3B{0, 255, 0});
        requirement->setString(uiText("EquipmentLvRequire") + "0");
        requirement->setVisible(false);
    }
}

// Closes whatever popup is open and clears the gem selection. Most handlers call it first, so that
// no popup stays over content that is about to change.
void EquipmentScene::setAllTipsClosed() {
    if (m_itemTips) {
        if (m_itemTips->getParent()) m_itemTips->removeFromParentAndCleanup(true);
        m_itemTips = nullptr;
    }
    if (m_effectPopup) {
        // The member is cleared before the removal, so anything the popup calls back while leaving
        // finds it already released. The local reference keeps the popup alive until the removal
        // is done.
        engine::RefPtr<EquipmentGemEffect> popup = m_effectPopup;
        m_effectPopup = nullptr;
        if (popup->getParent()) popup->removeFromParentAndCleanup(true);
    }
    if (m_gemTips) {
        engine::RefPtr<EquipmentGemTips> popup = m_gemTips;
        m_gemTips = nullptr;
        if (popup->getParent()) popup->removeFromParentAndCleanup(true);
    }
    if (m_replacePopup) {
        engine::RefPtr<EquipmentGemReplace> popup = m_replacePopup;
        m_replacePopup = nullptr;
        if (popup->getParent()) popup->removeFromParentAndCleanup(true);
    }
    setEquipmentGemSingleUnselected(0);
}

bool EquipmentScene::anyPopupVisible() const {
    return (m_itemTips && m_itemTips->isVisible()) || (m_effectPopup && m_effectPopup->isVisible()) ||
           (m_gemTips && m_gemTips->isVisible()) || (m_replacePopup && m_replacePopup->isVisible());
}

// Handing in the tooltip already held leaves it attached; a different one, or null, removes the
// old one first.
void EquipmentScene::setItemTips(ItemTips* tips) {
    if (m_itemTips && m_itemTips != tips && m_itemTips->getParent())
        m_itemTips->removeFromParentAndCleanup(true);
    m_itemTips = tips;
}

// Compares before clearing, so a popup that closes late cannot drop the reference to the one that
// replaced it.
void EquipmentScene::releaseEffectPopup(EquipmentGemEffect* popup) {
    if (m_effectPopup == popup) m_effectPopup = nullptr;
}

// The old popup goes before the new one loads, so there is at most one. If the load fails, none is
// held.
void EquipmentScene::onShowEffect() {
    if (m_effectPopup) {
        engine::RefPtr<EquipmentGemEffect> old = m_effectPopup;
        m_effectPopup = nullptr;
        if (old->getParent()) old->removeFromParentAndCleanup(true);
    }
    EquipmentGemEffect* popup = EquipmentGemEffect::Load();
    if (!popup) return;
    popup->setPosition(kPopupCentre);
    addChild(popup);
    m_effectPopup = popup;
}

void EquipmentScene::onShowEffectButton(engine::Ref*) {
    onShowEffect();
}

// The node to remove comes in the data argument. The parent test skips one that has already left
// this screen.
void EquipmentScene::removeChildCallBack(engine::Node*, void* data) {
    auto* node = static_cast<engine::Node*>(data);
    if (node && node->getParent() == this) removeChild(node, true);
}

// Hands the effect a callback to removeChildCallBack, through which it can be taken off the screen
// again.
void EquipmentScene::celebrate(const std::string& key, const engine::Point& at) {
    Celebration::play(this, key, at,
                      engine::Selector<engine::Node*, void*>(this, &EquipmentScene::removeChildCallBack));
}

void EquipmentScene::onClose(engine::Ref*) {
    setAllTipsClosed();
    playEffect(kButtonSound);
    engine::Director::getInstance()->popScene();
}

void EquipmentScene::onSelectEquipment(engine::Ref* sender) {
    setAllTipsClosed();
    playEffect(kTabSound);
    // All part tabs are reset before the sender is lit, which leaves exactly one selected
    // whichever was selected before.
    for (int index = 0; index < kPartTabs; ++index) {
        if (m_menuItems[index]) m_menuItems[index]->unselected();
        if (engine::LabelBMFont* caption = getCaption("menuItemEquipment" + std::to_string(index)))
            caption->setOpacity(kDimCaption);
    }
    auto* item = dynamic_cast<engine::MenuItem*>(sender);
    if (!item) return;
    item->selected();
    const int tag = item->getTag();
    if (const char* lit = partCaption(tag)) {
        if (engine::LabelBMFont* caption = getCaption(lit)) caption->setOpacity(kLitCaption);
    }
    if (tag == 2 && Tutorial::getTutorialStep() == 72) Tutorial::onSetTutorial(this, 73);
    // Stored before the refreshes below, because shownPiece looks the piece up by this part.
    m_shownPart = tag;
    setSlotGemSelectedState(1, false);
    switchEquipmentOrGem(m_shownTab);
    updateItemInfo();
    setEquipmentGemEffectViewAndSingle(m_shownTab);
}

void EquipmentScene::onSelectEffect(engine::Ref* sender) {
    // With a popup open, a tap on a tab only closes it and the tab stays as it was; a second tap
    // then switches.
    if (anyPopupVisible()) {
        setAllTipsClosed();
        return;
    }
    setAllTipsClosed();
    playEffect(kTabSound);
    for (int tab = kEquipmentTab; tab <= kCraftingTab; ++tab) {
        if (m_menuItems[tab]) m_menuItems[tab]->unselected();
        if (engine::LabelBMFont* caption = getCaption("menuItemEffect" + std::to_string(tab)))
            caption->setOpacity(kDimCaption);
    }
    auto* item = dynamic_cast<engine::MenuItem*>(sender);
    if (!item) return;
    item->selected();
    const int tag = item->getTag();
    if (tag < kEquipmentTab || tag > kCraftingTab) return;
    if (engine::LabelBMFont* caption = getCaption("menuItemEffect" + std::to_string(tag)))
        caption->setOpacity(kLitCaption);
    if (tag == kGemTab && Tutorial::getTutorialStep() == 86) Tutorial::onSetTutorial(this, 87);
    // The crafting tab opens on its first gem, chosen here and matched by the tab highlight set at
    // the end of this method.
    if (tag == kCraftingTab) {
        selectGem(kFirstCraftingGem, "");
        if (Tutorial::getTutorialStep() == 83) Tutorial::onSetTutorial(this, 84);
    }
    // Must be set before updateItemInfo, which reads it to decide on the glow, the smithing
    // preview and the piece buttons.
    m_shownTab = tag;
    switchEquipmentOrGem(tag);
    updateItemInfo();
    setEquipmentGemEffectViewAndSingle(tag);
    if (tag == kCraftingTab && m_menuItems[kFirstCraftingGemTag])
        m_menuItems[kFirstCraftingGemTag]->selected();
}

// Nothing changes in the role yet: the new level and gold are taken from the answer in
// onUpgradeResult.
void EquipmentScene::onUpgrade(engine::Ref*) {
    setAllTipsClosed();
    playEffect(kButtonSound);
    sendPieceRequest("levelUpEquipMent", &EquipmentScene::onUpgradeResult);
}

void EquipmentScene::onSmithing(engine::Ref*) {
    setAllTipsClosed();
    playEffect(kButtonSound);
    sendPieceRequest("powerUpEquipMent", &EquipmentScene::onSmithingResult);
}

// Upgrade and smithing send the same two fields and differ only in service method and handler. The
// overlay put up here is closed by pieceAnswer.
void EquipmentScene::sendPieceRequest(const char* method, void (EquipmentScene::*handler)(WebAnswer&)) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    WebRequest(WebRequest::Host::Game, kEquipmentService, method)
        .field("uid", logic->getUserId())
        .field("part", m_shownPart)
        .overlay(this)
        .send(this, handler);
}

// Returns the result element only for result 0, so a handler can treat null as "change nothing".
// Results 1 to 3 show a numbered message, for example "EquipmentUpdateError2" for 2; a missing or
// other result ends without one.
TiXmlElement* EquipmentScene::pieceAnswer(WebAnswer& answer, const char* errorKeyBase) {
    if (!answer.readable()) return nullptr;
    answer.closeOverlay(true);
    TiXmlElement* root = answer.result("EquipmentUpResult");
    if (!root || !WebAnswer::hasText(root->FirstChildElement("result"))) return nullptr;
    const int result = WebAnswer::childInt(root, "result");
    if (result >= 1 && result <= 3) showMessage(errorKeyBase + std::to_string(result), this);
    return result == 0 ? root : nullptr;
}

void EquipmentScene::onUpgradeResult(WebAnswer& answer) {
    TiXmlElement* root = pieceAnswer(answer, "EquipmentUpdateError");
    std::shared_ptr<Role> role = hero();
    if (!root || !role) return;
    playEffect(kUpgradeSound);
    // Both fields are needed to change a piece. The part comes from the answer and becomes the
    // shown one, since the player may have picked another tab while the request was out.
    if (WebAnswer::hasText(root->FirstChildElement("part")) &&
        WebAnswer::hasText(root->FirstChildElement("level"))) {
        auto piece = role->m_equipment.find(WebAnswer::childInt(root, "part"));
        if (piece != role->m_equipment.end() && piece->second) {
            m_shownPart = piece->first;
            piece->second->upgrade(role.get(), WebAnswer::childInt(root, "level"));
        }
    }
    // The answer carries the new balance, not the price, so it replaces the hero's gold.
    if (WebAnswer::hasText(root->FirstChildElement("gold")))
        role->m_money = WebAnswer::childInt(root, "gold");
    // Comes after the role is updated, so the labels show the new level and gold when the effect
    // starts.
    updateItemInfo();
    engine::Node* common = getMember("common");
    celebrate("EquipmentUp", common ? common->getPosition() : kPopupCentre);
}

void EquipmentScene::onSmithingResult(WebAnswer& answer) {
    TiXmlElement* root = pieceAnswer(answer, "EquipmentSmithingError");
    std::shared_ptr<Role> role = hero();
    if (!root || !role) return;
    playEffect(kUpgradeSound);
    // As with an upgrade, the piece named by the answer is changed and shown, and only when both
    // fields are present.
    if (WebAnswer::hasText(root->FirstChildElement("part")) &&
        WebAnswer::hasText(root->FirstChildElement("power"))) {
        const int part = WebAnswer::childInt(root, "part");
        const int power = WebAnswer::childInt(root, "power");
        auto piece = role->m_equipment.find(part);
        if (piece != role->m_equipment.end() && piece->second) {
            m_shownPart = part;
            piece->second->smithing(role.get(), power);
            // The grade just reached takes its materials from the bag.
            const TiXmlElement* data = GameRes::resFindEquipmentData(equipmentKey(part, power));
            const TiXmlElement* materials = data ? data->FirstChildElement("materials") : nullptr;
            // These are the materials the preview listed: going from grade 2 to 3 on part 0 reads
            // record 103 both times. The handler takes no bag from the answer, so the used items
            // have to be deducted here.
            for (const TiXmlElement* material = materials ? materials->FirstChildElement("material")
                                                          : nullptr;
                 material && role->m_items; material = material->NextSiblingElement("material")) {
                int id = 0;
                int num = 0;
                material->QueryIntAttribute("id", &id);
                material->QueryIntAttribute("num", &num);
                role->m_items->reduceItem(id, num);
            }
        }
    }
    // Runs after the deduction, so the tiles for the following grade count what is left in the
    // bag.
    updateItemInfo();
    engine::Node* common = getMember("common");
    celebrate("EquipmentUp2", common ? common->getPosition() : kPopupCentre);
}

// Begins a new list and blanks the price. The button stays off until showRemedyPriceWhenReady
// finds the list complete, so no purchase can start from a partial sum.
void EquipmentScene::startRemedyList() {
    m_remedy.start();
    if (engine::LabelBMFont* price = getCaption("labBMBtnRemedy1")) price->setString("");
    if (engine::Sprite* sprite = named(m_sprites, "sprBtnRemedy1")) sprite->setVisible(false);
    if (engine::ControlButton* remedy = getButton("btnRemedy")) remedy->setEnabled(false);
}

// Product id 0 stands for "cannot be bought" and hides the purchase controls. Otherwise a positive
// shortage is added to the list and its price requested; a material held in full adds nothing.
void EquipmentScene::calcRemedy(int productId, int missing, int itemIndex) {
    if (productId == 0) {
        for (const char* name : {"labBMBtnRemedy1", "sprBtnRemedy1", "labBMBtnRemedy2", "btnRemedy"}) {
            if (engine::Node* node = getMember(name)) node->setVisible(false);
        }
        if (engine::ControlButton* remedy = getButton("btnRemedy")) remedy->setEnabled(false);
        return;
    }
    if (missing <= 0) return;
    // The entry goes in before the request, so the answer has something to put its price on.
    m_remedy.add(productId, missing, itemIndex);
    getProductData(productId);
}

void EquipmentScene::getProductData(int productId) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    // The list number is captured as it is at sending. If the player switches parts meanwhile, the
    // answer comes back with the old number and can be told from one meant for the new list.
    const int list = m_remedy.number();
    WebRequest(WebRequest::Host::Game, kItemService, "getShopItemData")
        .field("uid", logic->getUserId())
        .field("productid", productId)
        .send(this, [this, list](WebAnswer& answer) { onProductDataResult(list, answer); });
}

// Only a readable answer that RemedyList accepts as a price leads to another look at whether the
// sum is ready.
void EquipmentScene::onProductDataResult(int list, WebAnswer& answer) {
    if (answer.readable() && m_remedy.price(list, answer.root()->FirstChildElement("Table")))
        showRemedyPriceWhenReady();
}

void EquipmentScene::showRemedyPriceWhenReady() {
    // One unpriced entry or one purchase still out keeps the button off; the sum would be too low
    // in the first case and out of date in the second.
    if (!m_remedy.complete() || m_purchasesOutstanding > 0) return;
    if (engine::LabelBMFont* price = getCaption("labBMBtnRemedy1"))
        price->setString(std::to_string(m_remedy.diamonds()));
    if (engine::Sprite* sprite = named(m_sprites, "sprBtnRemedy1")) sprite->setVisible(true);
    if (engine::ControlButton* remedy = getButton("btnRemedy")) remedy->setEnabled(true);
}

void EquipmentScene::onRemedy(engine::Ref*) {
    std::shared_ptr<Role> role = hero();
    if (!role || !role->m_items || m_purchasesOutstanding > 0) return;
    // Places left in the bag: 40 available with 37 regular items gives 3.
    const int freePlaces = ItemScene::getItemAvailableSlot() - role->m_items->GetRegularItemSize();
    switch (m_remedy.check(*role->m_items, freePlaces, role->m_diamond)) {
        case RemedyList::Check::NoBagPlaces:
            showMessage("OpenBoxError1", this);
            return;
        case RemedyList::Check::TooFewDiamonds:
            showDiamondsShort();
            return;
        case RemedyList::Check::NothingToBuy:
            return;
        // Nothing is bought at this point; the purchase starts in onMessageRemedy once the box is
        // confirmed.
        case RemedyList::Check::Confirm:
            MessageBox3::onSetMessage(m_remedy.confirmation(), this, true,
                                      engine::CallFunc::create(this, &EquipmentScene::onMessageRemedy), "",
                                      false);
            return;
    }
}

void EquipmentScene::showDiamondsShort() {
    MessageBox3::onSetMessage(uiText("DiamendNotEnough"), this, true,
                              engine::CallFunc::create(this, &EquipmentScene::onMessageGotoDiamond), "",
                              false);
}

// The box may have stood open for a while, so the balances are compared again with the current
// role. Gold is tested for the first time here, as the earlier check was given only the diamonds.
void EquipmentScene::onMessageRemedy() {
    std::shared_ptr<Role> role = hero();
    // A second confirmation while purchases are out buys nothing more.
    if (!role || m_purchasesOutstanding > 0) return;
    if (role->m_money < m_remedy.gold()) {
        showMessage("EquipmentUpdateError2", this);
        return;
    }
    if (m_remedy.diamonds() > role->m_diamond) {
        showDiamondsShort();
        return;
    }
    if (engine::ControlButton* remedy = getButton("btnRemedy")) remedy->setEnabled(false);
    // A copy, because an answer can lead to updateItemInfo, which restarts m_remedy and would pull
    // the entries from under the loop.
    const std::map<int, RemedyList::Entry> purchases = m_remedy.entries();
    for (const auto& entry : purchases) {
        // Counted before the send, so that an answer finds its purchase already in the total. Two
        // products bring the count to 2, and it falls by one with each answer.
        ++m_purchasesOutstanding;
        onBuyShopItem(entry.first, entry.second.missing);
    }
}

void EquipmentScene::onBuyShopItem(int productId, int num) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    WebRequest(WebRequest::Host::Game, kItemService, "buyItem")
        .field("uid", logic->getUserId())
        .field("productid", productId)
        .field("num", num)
        .send(this, &EquipmentScene::onBuyShopItemResult);
}

void EquipmentScene::onBuyShopItemResult(WebAnswer& answer) {
    // Done first, ahead of every return, so a failed purchase also counts as finished and the
    // button can come back after the last one.
    if (m_purchasesOutstanding > 0) --m_purchasesOutstanding;
    if (answer.failed() || !answer.root()) {
        // The request can outlive the stay on this screen, so messages are shown only while it is
        // running.
        if (isRunning()) showMessage("TransferringError1", this);
        showRemedyPriceWhenReady();
        return;
    }
    const TiXmlElement* root = answer.result("BuyItemResult");
    std::shared_ptr<Role> role = hero();
    // A missing result becomes -1, which is treated as a failure without a message; only 1 to 3
    // have texts.
    const int result = root && WebAnswer::hasText(root->FirstChildElement("result"))
                           ? WebAnswer::childInt(root, "result")
                           : -1;
    if (result != 0 || !role) {
        if (result >= 1 && result <= 3 && isRunning())
            showMessage("BuyItemError" + std::to_string(result), this);
        showRemedyPriceWhenReady();
        return;
    }
    playEffect(kPurchaseSound);
    // Gold and diamonds arrive as new balances and replace the old ones, so several answers in a
    // row do not add up wrongly.
    if (WebAnswer::hasText(root->FirstChildElement("gold")))
        role->m_money = WebAnswer::childInt(root, "gold");
    if (WebAnswer::hasText(root->FirstChildElement("diamond")))
        role->m_diamond = WebAnswer::childInt(root, "diamond");
    // Declared outside the if because the element returned by nested lies in this document and
    // must not outlive it.
    TiXmlDocument bag;
    if (const TiXmlElement* items = WebAnswer::nested(root, "item", bag); items && role->m_items)
        role->m_items->fillData(items);
    // Tells the rest of the client about the new balance. The role is already updated, which
    // matters because this screen's own handler refreshes from the role.
    if (std::shared_ptr<ClientLogic> logic = DC()) {
        auto diamonds = EV_UpdateDiamend::create();
        diamonds->diamond = role->m_diamond;
        logic->notify(diamonds);
    }
    // Each success rebuilds the remedy list with the new counts. While other purchases are out the
    // button stays off; the last answer triggers a rebuild with none outstanding, so the remaining
    // shortage can be offered again.
    if (isRunning()) updateItemInfo();
}

void EquipmentScene::onMessageGotoDiamond() {
    // Replaces the scene rather than pushing one, so the equipment screen is not waiting beneath
    // the shop.
    engine::Director::getInstance()->replaceScene(ShopScene::scene());
}

// The label takes the event's figure, but the refresh then writes the role's own. A sender must
// therefore update the role before it notifies, as onBuyShopItemResult does.
void EquipmentScene::onUpdateDiamend(EV_UpdateDiamend* event) {
    if (engine::LabelTTF* label = named(m_texts, "labDiamond"))
        label->setString(std::to_string(event->diamond));
    updateItemInfo();
}

// The tooltip is closing by itself, so only the reference is dropped and nothing is removed here.
void EquipmentScene::onItemTipsClose(EV_ItemTipsClose*) {
    m_itemTips = nullptr;
}

// The name tables come first, then the numbered members. A name that fits none returns false,
// which tells the reader that this screen has no place for the node.
bool EquipmentScene::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    if (bindNamed(kCaptionNames, m_captions, memberName, node, __LINE__)) return true;
    if (bindNamed(kTextNames, m_texts, memberName, node, __LINE__)) return true;
    if (bindNamed(kSpriteNames, m_sprites, memberName, node, __LINE__)) return true;
    if (bindNamed(kButtonNames, m_buttons, memberName, node, __LINE__)) return true;
    // The number in a menu item's name is its array index: "menuItem3" goes to m_menuItems[3],
    // where the tab code expects it.
    for (int index = 0; index <= kLastCraftingGemTag; ++index)
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("menuItem" + std::to_string(index)).c_str(),
                           m_menuItems[index]);
    // Tiles and sockets count from 1 in the layout and from 0 in the arrays, so
    // "equipmentMaterials1" goes to m_equipmentMaterials[0].
    for (int index = 0; index < kSmithingTiles; ++index)
        ENGINE_BIND_MEMBER(kSource, memberName, node,
                           ("equipmentMaterials" + std::to_string(index + 1)).c_str(),
                           m_equipmentMaterials[index]);
    for (int index = 0; index < kCraftingTiles; ++index)
        ENGINE_BIND_MEMBER(kSource, memberName, node,
                           ("equipmentGemMaterials" + std::to_string(index + 1)).c_str(),
                           m_equipmentGemMaterials[index]);
    for (int index = 0; index < kGemTiles; ++index)
        ENGINE_BIND_MEMBER(kSource, memberName, node,
                           ("equipmentGemSingle" + std::to_string(index + 1)).c_str(), m_gemSingles[index]);
    for (int index = 0; index < kSockets; ++index)
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("equipmentGems" + std::to_string(index + 1)).c_str(),
                           m_sockets[index]);
    return false;
}

// Links the button handlers named in the layout to methods. An unknown name gives an empty
// selector.
engine::Selector<engine::Ref*> EquipmentScene::resolveControlSelector(engine::Ref*,
                                                                      const std::string& selectorName) {
    if (selectorName == "onClose") return engine::selector(this, &EquipmentScene::onClose);
    if (selectorName == "onUpgrade") return engine::selector(this, &EquipmentScene::onUpgrade);
    if (selectorName == "onSmithing") return engine::selector(this, &EquipmentScene::onSmithing);
    if (selectorName == "onRemedy") return engine::selector(this, &EquipmentScene::onRemedy);
    if (selectorName == "onShowEffect") return engine::selector(this, &EquipmentScene::onShowEffectButton);
    if (selectorName == "onEquipmentGemPageLeft")
        return engine::selector(this, &EquipmentScene::onEquipmentGemPageLeft);
    if (selectorName == "onEquipmentGemPageRight")
        return engine::selector(this, &EquipmentScene::onEquipmentGemPageRight);
    if (selectorName == "onGemCreate") return engine::selector(this, &EquipmentScene::onGemCreate);
    return {};
}

// Tabs are menu items and are resolved apart from the buttons. Each tab group shares one handler,
// which tells its tabs apart by the sender's tag.
engine::Selector<engine::Ref*> EquipmentScene::resolveMenuItemSelector(engine::Ref*,
                                                                       const std::string& selectorName) {
    if (selectorName == "onSelectEquipment")
        return engine::selector(this, &EquipmentScene::onSelectEquipment);
    if (selectorName == "onSelectEffect") return engine::selector(this, &EquipmentScene::onSelectEffect);
    if (selectorName == "onSelectGem") return engine::selector(this, &EquipmentScene::onSelectGem);
    return {};
}

// Sets the opening state once the members are bound: texts, the first part tab and the equipment
// tab.
void EquipmentScene::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    // Comes before updateItemInfo, whose part-specific effect texts would otherwise be overwritten
    // by these general ones.
    for (const auto& caption : kCaptionTexts) {
        if (engine::LabelBMFont* label = getCaption(caption.member)) label->setString(uiText(caption.key));
    }
    for (int index = 0; index < kPartTabs; ++index) {
        if (engine::LabelBMFont* label = getCaption("menuItemEquipment" + std::to_string(index)))
            label->setOpacity(index == 0 ? kLitCaption : kDimCaption);
    }
    for (int tab = kEquipmentTab; tab <= kCraftingTab; ++tab) {
        if (engine::LabelBMFont* label = getCaption("menuItemEffect" + std::to_string(tab)))
            label->setOpacity(tab == kEquipmentTab ? kLitCaption : kDimCaption);
    }
    setSlotGemSelectedState(1, false);
    // Panels first, contents second, the same order as on a tab change, since the refresh settles
    // the glow and the purchase button that the switch leaves open.
    switchEquipmentOrGem(kEquipmentTab);
    updateItemInfo();
    // Highlights the two items whose captions were lit above. Later changes go through the tab
    // handlers, which reset the whole group.
    if (m_menuItems[0]) m_menuItems[0]->selected();
    if (m_menuItems[kEquipmentTab]) m_menuItems[kEquipmentTab]->selected();
    // Key events are needed for keyBackClicked, which offers the exit box.
    setKeypadEnabled(true);
}
