#include "Client/skillScene/SkillScene.h"

#include <tinyxml.h>

#include <algorithm>
#include <utility>

#include "Battle/Role.h"
#include "Client/CTexture2DCache.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/ExitBox.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/CommonUI/SkillDesc.h"
#include "Client/CommonUI/Transferring.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/MainScene/MainScene.h"
#include "Client/ScreenScene.h"
#include "Client/ShopScene/ShopScene.h"
#include "Client/ShopScene/ShopVipPage.h"
#include "Client/WebAnswer.h"
#include "Client/WebRequest.h"
#include "Model/GameRes.h"
#include "Model/XmlRead.h"
#include "platform/audio/Audio.h"
#include "platform/base/Log.h"
#include "platform/director/Director.h"
#include "platform/layout/LayerLoader.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/nodes/Scene.h"

using engine::ControlButton;
using engine::LabelBMFont;

namespace {

constexpr const char* kSource = "Classes/Client/skillScene/SkillScene";
constexpr const char* kGameService = "velmora.asmx";
constexpr const char* kStepEvent = "StepEvent";
constexpr int kFightStep = 1;

// By colour 1-5: the role field's form name, the theme picture and title.
struct Colour {
    const char* field;
    const char* theme;
    const char* title;
};
constexpr Colour kColourTable[SkillScene::kColours] = {
    {"w", "jn_choudaihuang.png", "Skill4"}, {"r", "jn_choudaihong.png", "Skill5"},
    {"b", "jn_choudailan.png", "Skill6"},   {"g", "jn_choudailv.png", "Skill7"},
    {"bk", "jn_choudaizi.png", "Skill8"},
};
// The reply elements of the five levels, by colour.
constexpr const char* kLevelElements[SkillScene::kColours] = {"mag_w", "mag_r", "mag_b", "mag_g", "mag_bk"};

// The level digits: normal from "font/number.png", up and down half-size
// cells of the green and red numbers.
constexpr const char* kDigitsNormal = "font/number.png";
constexpr const char* kDigitsUp = "font/number_g.png";
constexpr const char* kDigitsDown = "font/number_r.png";
constexpr int kNormalCell[] = {22, 35};
constexpr int kLargeCell[] = {44, 70};
constexpr float kLargeScale = 0.5f;
// The required-level labels show 5, 10, ..., 50.
constexpr int kNeedLvStep = 5;

// Tutorial steps of the two visits.
constexpr int kFirstVisitStep = 23;
constexpr int kFirstLearnStep = 24;
constexpr int kFirstConfirmStep = 25;
constexpr int kFirstOpenStep = 26;
constexpr int kSecondVisitStep = 31;
constexpr int kSecondLearnStep = 32;
constexpr int kSecondConfirmStep = 33;
constexpr int kSecondOpenStep = 34;
constexpr int kLastRestoredStep = 40;
constexpr int kFirstLearnLevel = 5;
constexpr int kSecondLearnLevel = 10;
// The campaign position of the tutorial's first two levels.
constexpr int kTutorialScene = 1;
constexpr int kTutorialLevels[] = {1, 2};

void playEffect(const char* file) {
    engine::Audio::getInstance()->playEffect(file);
}

std::string uiText(const std::string& key) {
    return GameRes::resGetUIMessage(key, true);
}

void tint(const engine::RefPtr<LabelBMFont>& label, const engine::Color3B& shade) {
    if (label) label->setColor(shade);
}

void enable(const engine::RefPtr<ControlButton>& button, bool enabled) {
    if (button) button->setEnabled(enabled);
}

// The frame, or an empty picture when there is none.
void showFrameOrNothing(engine::Sprite* sprite, const std::string& name) {
    if (!sprite) return;
    if (engine::SpriteFrame* frame = findFrame(name)) {
        sprite->setDisplayFrame(frame);
    } else {
        sprite->setTexture(nullptr);
        sprite->setTextureRect(engine::Rect());
    }
}

WebRequest gameRequest(const char* method) {
    return WebRequest(WebRequest::Host::Game, kGameService, method);
}

std::string userId() {
    std::shared_ptr<ClientLogic> logic = DC();
    return logic ? logic->getUserId() : std::string();
}

bool isTutorialPosition(const ClientLogic& logic) {
    return logic.m_scene == kTutorialScene &&
           std::find(std::begin(kTutorialLevels), std::end(kTutorialLevels), logic.m_level) !=
               std::end(kTutorialLevels);
}

}  // namespace

const engine::Point SkillScene::kDescPosition(480, 320);
const engine::Color3B SkillScene::kTabColour{200, 200, 200};
const engine::Color3B SkillScene::kTabSelectedColour{255, 255, 255};
const engine::Color3B SkillScene::kUnreachedColour{255, 0, 0};
const engine::Color3B SkillScene::kPendingColour{0, 255, 0};
const engine::Color3B SkillScene::kReachedColour{255, 255, 255};

SkillScene* SkillScene::create() {
    return engine::create<SkillScene>();
}

SkillScene* SkillScene::Load() {
    engine::registerClass<SkillScene, engine::LayerLoader>("SkillScene");
    return engine::LayoutReader::read<SkillScene>("skill");
}

engine::Scene* SkillScene::scene() {
    return screenScene(Load());
}

bool SkillScene::init() {
    if (!engine::Layer::init()) return false;
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    if (std::shared_ptr<ClientLogic> logic = DC()) logic->setScreenOpen(ClientLogic::Screen::Skill, true);
    return true;
}

std::shared_ptr<Role> SkillScene::role() {
    std::shared_ptr<ClientLogic> logic = DC();
    return logic ? logic->getLocalRole() : nullptr;
}

int SkillScene::vipRank() {
    std::shared_ptr<ClientLogic> logic = DC();
    return logic ? logic->getVipRank(ShopVipPage::getVipRecord()) : 0;
}

int SkillScene::heroColour() const {
    std::shared_ptr<Role> hero = role();
    return hero ? hero->m_party : 0;
}

int SkillScene::freePoints() const {
    std::shared_ptr<Role> hero = role();
    return hero ? hero->m_skillPoint : 0;
}

// ---- Layout ----

bool SkillScene::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmTheme", m_lbbmTheme);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMSkillPoint", m_labBMSkillPoint);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprTheme", m_sprTheme);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labSkillDesc", m_labSkillDesc);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnReset", m_btnReset);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMBtnReset", m_labBMBtnReset);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnLearn", m_btnLearn);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMBtnLearn", m_labBMBtnLearn);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "skillBtnOnClose", m_skillBtnOnClose);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "skillLock6", m_skillLock6);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "skillLock6Vip", m_skillLock6Vip);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMSkill1", m_labBMSkill1);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnAdd", m_btnAdd);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnSub", m_btnSub);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnAddEx", m_btnAddEx);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnSubEx", m_btnSubEx);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labMagicLv", m_labMagicLv);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmCost", m_lbbmCost);
    for (int i = 0; i < kSlots; ++i) {
        std::string n = std::to_string(i + 1);
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("sprFrame" + n).c_str(), m_sprFrame[i]);
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("skill" + n + "_o").c_str(), m_skillO[i]);
    }
    for (int i = 0; i < kTiers; ++i) {
        std::string n = std::to_string(i + 1);
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("learnSkill" + n + "_o").c_str(), m_learnSkill[i]);
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("learnTitle" + n).c_str(), m_learnTitle[i]);
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("lbbmNeedLv" + n).c_str(), m_lbbmNeedLv[i]);
    }
    for (int i = 0; i < kColours; ++i) {
        std::string n = std::to_string(i + 1);
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("menuItem" + n).c_str(), m_menuItem[i]);
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("lbbmMenuItem" + n).c_str(), m_lbbmMenuItem[i]);
    }
    return false;
}

engine::Selector<engine::Ref*> SkillScene::resolveControlSelector(engine::Ref*,
                                                                  const std::string& selectorName) {
    static const struct {
        const char* name;
        void (SkillScene::*handler)(engine::Ref*);
    } kHandlers[] = {
        {"learnSkill", &SkillScene::onAddAttribute},
        {"resetSkill", &SkillScene::onResetSkill},
        {"onClose", &SkillScene::onClose},
        {"onAdd", &SkillScene::onAdd},
        {"onSub", &SkillScene::onSub},
        {"onAddEx", &SkillScene::onAddEx},
        {"onSubEx", &SkillScene::onSubEx},
    };
    for (const auto& entry : kHandlers) {
        if (selectorName == entry.name) return engine::selector(this, entry.handler);
    }
    return {};
}

engine::Selector<engine::Ref*> SkillScene::resolveMenuItemSelector(engine::Ref*,
                                                                   const std::string& selectorName) {
    if (selectorName == "equipSkillSelected") return engine::selector(this, &SkillScene::equipSkillSelected);
    if (selectorName == "onSkillMenu") return engine::selector(this, &SkillScene::onSkillMenu);
    return {};
}

void SkillScene::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    for (int i = 0; i < kTiers; ++i) {
        if (m_lbbmNeedLv[i]) m_lbbmNeedLv[i]->setString(std::to_string(kNeedLvStep * (i + 1)));
    }
    if (m_labBMSkill1) m_labBMSkill1->setString(uiText("Skill1"));
    if (m_labBMBtnReset) m_labBMBtnReset->setString(uiText("Skill2"));
    if (m_labBMBtnLearn) m_labBMBtnLearn->setString(uiText("Skill3"));
    clearDragSprite();
    m_touchIndex = -1;
    m_dragging = false;
    setKeypadEnabled(true);
    if (vipRank() >= kSixthSlotVipRank) {
        PopupSupport::show(m_skillLock6, false);
        PopupSupport::show(m_skillLock6Vip, false);
    }
    createAtlasLv();
    PopupSupport::show(m_labMagicLv, false);
    showTabSelected(heroColour());
    setAttributeLevel();
}

void SkillScene::createAtlasLv() {
    engine::Point place = m_labMagicLv ? m_labMagicLv->getPosition() : engine::Point();
    auto make = [&](const char* font, const int* cell, float scale, bool visible) {
        engine::LabelAtlas* digits = engine::LabelAtlas::create("0", font, cell[0], cell[1], '0');
        digits->setAnchorPoint(engine::Point(0.5f, 0.5f));
        digits->setPosition(place);
        digits->setScale(scale);
        digits->setVisible(visible);
        addChild(digits);
        return digits;
    };
    m_levelNormal = make(kDigitsNormal, kNormalCell, 1, true);
    m_levelUp = make(kDigitsUp, kLargeCell, kLargeScale, false);
    m_levelDown = make(kDigitsDown, kLargeCell, kLargeScale, false);
}

engine::LabelAtlas* SkillScene::getLevelDigits(int style) const {
    switch (style) {
        case 0:
            return m_levelNormal.get();
        case 1:
            return m_levelUp.get();
        default:
            return m_levelDown.get();
    }
}

ControlButton* SkillScene::getButton(const std::string& name) const {
    const std::pair<const char*, const engine::RefPtr<ControlButton>*> buttons[] = {
        {"btnReset", &m_btnReset}, {"btnLearn", &m_btnLearn}, {"skillBtnOnClose", &m_skillBtnOnClose},
        {"btnAdd", &m_btnAdd},     {"btnSub", &m_btnSub},     {"btnAddEx", &m_btnAddEx},
        {"btnSubEx", &m_btnSubEx},
    };
    for (const auto& [buttonName, slot] : buttons) {
        if (name == buttonName) return slot->get();
    }
    return nullptr;
}

LabelBMFont* SkillScene::getLabel(const std::string& name) const {
    const std::pair<const char*, const engine::RefPtr<LabelBMFont>*> labels[] = {
        {"lbbmTheme", &m_lbbmTheme},         {"labBMSkillPoint", &m_labBMSkillPoint},
        {"labBMBtnReset", &m_labBMBtnReset}, {"labBMBtnLearn", &m_labBMBtnLearn},
        {"labBMSkill1", &m_labBMSkill1},     {"lbbmCost", &m_lbbmCost},
    };
    for (const auto& [labelName, slot] : labels) {
        if (name == labelName) return slot->get();
    }
    return nullptr;
}

// ---- Showing and leaving ----

void SkillScene::onEnter() {
    engine::Layer::onEnter();
    resetRole();
    applyTutorialOnShow();
    if (std::shared_ptr<ClientLogic> logic = DC()) logic->clearUnuseRes();
}

void SkillScene::onExit() {
    if (std::shared_ptr<ClientLogic> logic = DC()) logic->setScreenOpen(ClientLogic::Screen::Skill, false);
    engine::Layer::onExit();
}

void SkillScene::applyTutorialOnShow() {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    int step = Tutorial::getTutorialStep();
    setTutorialLock(step == kFirstVisitStep || (step <= kSecondVisitStep && isTutorialPosition(*logic)));
    bool secondLevel = logic->m_scene == kTutorialScene && logic->m_level == kTutorialLevels[1];
    if (step == kFirstVisitStep) {
        Tutorial::onSetTutorial(this, kFirstLearnStep);
    } else if (step == kSecondVisitStep || (step < kSecondVisitStep && secondLevel)) {
        Tutorial::onSetTutorial(this, kSecondLearnStep);
    } else if (step <= kLastRestoredStep) {
        int restored = step;
        if (step == kFirstLearnStep || step == kFirstConfirmStep) restored = kFirstLearnStep;
        if (step == kSecondLearnStep || step == kSecondConfirmStep) restored = kSecondLearnStep;
        logic->TutorialRestore(this, restored);
    }
}

void SkillScene::setTutorialLock(bool locked) {
    m_tutorialLocked = locked;
    enable(m_skillBtnOnClose, !locked);
    for (const auto& tab : m_menuItem) {
        if (tab) tab->setEnabled(!locked);
    }
}

void SkillScene::onClose(engine::Ref*) {
    PopupSupport::playButtonSound();
    engine::Director* director = engine::Director::getInstance();
    // Put in place by a replace (login, result view, developer menu), the
    // screen has nothing under it to pop back to.
    if (director->getSceneCount() <= 1) {
        director->replaceScene(MainScene::scene());
    } else {
        director->popScene();
    }
}

void SkillScene::onShop() {
    engine::Director* director = engine::Director::getInstance();
    // Alone on the stack, the shop is pushed so that its close comes back.
    if (director->getSceneCount() <= 1) {
        director->pushScene(ShopScene::scene());
    } else {
        director->replaceScene(ShopScene::scene());
    }
}

void SkillScene::keyBackClicked() {
    ExitBox::onSetExit(this, true);
}

// ---- Colours and the editor ----

void SkillScene::resetRole() {
    m_tempAdd = 0;
    selectMagic(m_selectedMagic > 0 ? m_selectedMagic : heroColour());
    m_tempCost = 0;
    resetSp();
    resetEquipedSkill();
    checkPntBtnState();
}

void SkillScene::selectMagic(int colour) {
    if (colour != m_selectedMagic && colour >= 1 && colour <= kColours) {
        const Colour& shown = kColourTable[colour - 1];
        PopupSupport::showFrame(m_sprTheme.get(), shown.theme);
        if (m_lbbmTheme) m_lbbmTheme->setString(uiText(shown.title));
    }
    m_selectedMagic = colour;
    std::shared_ptr<Role> hero = role();
    if (m_labSkillDesc && hero) {
        std::string desc = hero->getAttributeDesc(colour, getMagicTempAddValue(colour));
        // Its lines end in "\r\n"; the label breaks at '\n' and would show the '\r'.
        desc.erase(std::remove(desc.begin(), desc.end(), '\r'), desc.end());
        m_labSkillDesc->setString(desc);
    }
    resetLableText();
    ResetSkillView();
    checkPntBtnState();
}

void SkillScene::showTabSelected(int colour) {
    for (int i = 0; i < kColours; ++i) {
        if (m_menuItem[i]) m_menuItem[i]->unselected();
        tint(m_lbbmMenuItem[i], kTabColour);
    }
    if (colour < 1 || colour > kColours) return;
    if (m_menuItem[colour - 1]) m_menuItem[colour - 1]->selected();
    tint(m_lbbmMenuItem[colour - 1], kTabSelectedColour);
}

void SkillScene::setAttributeLevel() {
    std::shared_ptr<Role> hero = role();
    for (int i = 0; i < kColours; ++i) {
        if (m_lbbmMenuItem[i])
            m_lbbmMenuItem[i]->setString(std::to_string(hero ? hero->getAttributeLevel(i + 1) : 0));
    }
}

int SkillScene::getMagicValue(int) const {
    std::shared_ptr<Role> hero = role();
    return (hero ? hero->getAttributeLevel(m_selectedMagic) : 0) + m_tempAdd;
}

int SkillScene::getMagicTempAddValue(int colour) const {
    return colour == m_selectedMagic ? m_tempAdd : 0;
}

int SkillScene::stepCost(int level) const {
    return level / 10 + 1 + (m_selectedMagic != heroColour() ? 1 : 0);
}

int SkillScene::getCost() const {
    return stepCost(getMagicValue(0));
}

const TiXmlElement* SkillScene::tierEntry(int colour, int index) {
    return GameRes::resFindSkillLearn(colour, index);
}

int SkillScene::tierCost(const TiXmlElement* entry) {
    return xml::intOr(entry, "cost", 0);
}

int SkillScene::getNextSkillCost() const {
    int level = getMagicValue(0);
    for (int i = 0; i < kTiers; ++i) {
        const TiXmlElement* entry = tierEntry(m_selectedMagic, i);
        if (entry && tierCost(entry) > level) return tierCost(entry);
    }
    return 0;
}

int SkillScene::getLastSkillCost() const {
    int level = getMagicValue(0);
    int below = 0;
    int highest = 0;
    int reached = 0;
    for (int i = 0; i < kTiers; ++i) {
        const TiXmlElement* entry = tierEntry(m_selectedMagic, i);
        if (!entry) continue;
        if (tierCost(entry) > level) break;
        below = highest;
        highest = tierCost(entry);
        ++reached;
    }
    return reached >= 2 ? below : 0;
}

void SkillScene::resetSp() {
    if (m_labBMSkillPoint) m_labBMSkillPoint->setString(std::to_string(freePoints() - m_tempCost));
}

void SkillScene::resetLableText() {
    std::string level = std::to_string(getMagicValue(0));
    for (const auto& digits : {m_levelNormal, m_levelUp, m_levelDown}) {
        if (digits) digits->setString(level);
    }
    m_pending = m_tempAdd != 0;
    PopupSupport::show(m_levelNormal, !m_pending);
    PopupSupport::show(m_levelUp, m_tempAdd > 0);
    PopupSupport::show(m_levelDown, m_tempAdd < 0);
    if (m_lbbmCost) m_lbbmCost->setString(uiText("SkillPointCost") + std::to_string(getCost()));
}

void SkillScene::ResetSkillView() {
    enable(m_btnLearn, m_pending);
    int level = getMagicValue(0);
    for (int i = 0; i < kTiers; ++i) {
        const TiXmlElement* entry = tierEntry(m_selectedMagic, i);
        if (!entry) continue;
        // Only the name and picture show: the whole skill, with its actions,
        // is not built on every editor tap.
        const TiXmlElement* data = GameRes::resFindSkillData(xml::intOr(entry, "skillId", 0));
        std::string name = data ? xml::textOr(data, "m_name") : "";
        std::string picture = data ? xml::textOr(data, "m_pic") : "";
        if (m_learnTitle[i]) m_learnTitle[i]->setString(name);
        int cost = tierCost(entry);
        bool reached = level >= cost;
        const engine::Color3B& shade =
            !reached ? kUnreachedColour : (level - m_tempAdd < cost ? kPendingColour : kReachedColour);
        tint(m_learnTitle[i], shade);
        tint(m_lbbmNeedLv[i], shade);
        showFrameOrNothing(m_learnSkill[i].get(), picture + (reached ? ".png" : "_an.png"));
    }
}

void SkillScene::checkPntBtnState() {
    bool affordable = freePoints() - m_tempCost >= getCost();
    bool removable = getMagicValue(0) > 0;
    enable(m_btnAdd, affordable);
    enable(m_btnAddEx, affordable);
    enable(m_btnSub, removable);
    enable(m_btnSubEx, removable);
}

void SkillScene::addOneLevel() {
    m_tempCost += getCost();
    ++m_tempAdd;
}

void SkillScene::removeOneLevel() {
    --m_tempAdd;
    m_tempCost -= getCost();
}

void SkillScene::pendingChanged() {
    int step = Tutorial::getTutorialStep();
    if (m_selectedMagic == heroColour()) {
        int level = getMagicValue(0);
        if (step == kFirstLearnStep && level >= kFirstLearnLevel)
            Tutorial::onSetTutorial(this, kFirstConfirmStep);
        if (step == kSecondLearnStep && level >= kSecondLearnLevel)
            Tutorial::onSetTutorial(this, kSecondConfirmStep);
    }
    resetLableText();
    resetSp();
    selectMagic(m_selectedMagic);
}

void SkillScene::onAdd(engine::Ref*) {
    PopupSupport::playButtonSound();
    if (getMagicValue(0) >= kMaxLevel || freePoints() - m_tempCost < getCost()) return;
    addOneLevel();
    pendingChanged();
}

void SkillScene::onSub(engine::Ref*) {
    PopupSupport::playButtonSound();
    if (getMagicValue(0) <= 0) return;
    removeOneLevel();
    pendingChanged();
}

void SkillScene::onAddEx(engine::Ref*) {
    PopupSupport::playButtonSound();
    int target = getNextSkillCost();
    if (getMagicValue(0) > kMaxLevel - 1 || target == 0) return;
    while (getMagicValue(0) < kMaxLevel && freePoints() - m_tempCost >= getCost()) {
        addOneLevel();
        if (getMagicValue(0) >= target) break;
    }
    pendingChanged();
}

void SkillScene::onSubEx(engine::Ref*) {
    PopupSupport::playButtonSound();
    if (getMagicValue(0) <= 0) return;
    int target = getLastSkillCost();
    while (getMagicValue(0) > 0) {
        removeOneLevel();
        if (getMagicValue(0) <= target) break;
    }
    pendingChanged();
}

void SkillScene::onSkillMenu(engine::Ref* sender) {
    if (m_desc) {
        onDescClosed();
        return;
    }
    playEffect(kTabSound);
    auto* tab = dynamic_cast<engine::Node*>(sender);
    int colour = tab ? tab->getTag() : 0;
    showTabSelected(colour);
    resetRole();
    selectMagic(colour);
}

// ---- Learning and resetting ----

void SkillScene::onAddAttribute(engine::Ref*) {
    PopupSupport::playButtonSound();
    WebRequest request = gameRequest("learnMagic");
    request.field("uid", userId());
    for (int colour = 1; colour <= kColours; ++colour)
        request.field(kColourTable[colour - 1].field, getMagicTempAddValue(colour));
    request.overlay(this).send(this, &SkillScene::onAddAttributeResult);
}

const TiXmlElement* SkillScene::learnResult(WebAnswer& answer, int& result) {
    TiXmlElement* root = answer.root();
    const TiXmlElement* learnt = root ? root->FirstChildElement("LearnMagicResult") : nullptr;
    if (!learnt || !learnt->FirstChildElement("result")) return nullptr;
    result = WebAnswer::childInt(learnt, "result");
    return learnt;
}

void SkillScene::applyLearnt(const TiXmlElement* result) {
    std::shared_ptr<Role> hero = role();
    if (!hero) return;
    int* levels[kColours] = {&hero->m_mag_w, &hero->m_mag_r, &hero->m_mag_b, &hero->m_mag_g, &hero->m_mag_bk};
    for (int i = 0; i < kColours; ++i) {
        if (const TiXmlElement* level = result->FirstChildElement(kLevelElements[i]))
            *levels[i] = std::clamp(WebAnswer::number(level), 0, kMaxLevel);
    }
    if (const TiXmlElement* points = result->FirstChildElement("sp"))
        hero->m_skillPoint = WebAnswer::number(points);
}

void SkillScene::onAddAttributeResult(WebAnswer& answer) {
    if (!answer.readable()) return;
    answer.closeOverlay(true);
    int result = 0;
    const TiXmlElement* learnt = learnResult(answer, result);
    if (!learnt) return;
    if (result == 1) {
        WebAnswer::showMessage("LearnMagicError1", this);
        return;
    }
    if (result != 0) {
        WebAnswer::showMessage("SystemError", this);
        return;
    }
    applyLearnt(learnt);
    resetRole();
    setAttributeLevel();
    lackSkill();
    resetEquipedSkill();
    int step = Tutorial::getTutorialStep();
    if (step == kFirstConfirmStep) Tutorial::onSetTutorial(this, kFirstOpenStep);
    if (step == kSecondConfirmStep) Tutorial::onSetTutorial(this, kSecondOpenStep);
}

void SkillScene::onResetSkill(engine::Ref*) {
    PopupSupport::playButtonSound();
    gameRequest("resetSkill")
        .field("uid", userId())
        .overlay(this)
        .send(this, &SkillScene::onResetSkillResult);
}

void SkillScene::onResetSkillResult(WebAnswer& answer) {
    if (!answer.readable()) return;
    answer.closeOverlay(true);
    int points = answer.rootInt();
    std::shared_ptr<Role> hero = role();
    if (points < 1 || !hero) {
        WebAnswer::showMessage("SystemError", this);
        return;
    }
    hero->m_skillPoint = points;
    for (int* level : {&hero->m_mag_w, &hero->m_mag_r, &hero->m_mag_b, &hero->m_mag_g, &hero->m_mag_bk})
        *level = 0;
    // Through the role, so that what the skills gave it on equipping goes.
    hero->uneuipAllSkill();
    resetRole();
    ResetSkillView();
    setAttributeLevel();
}

// ---- The third tutorial level ----

void SkillScene::onTutorialSkillSceneToLevel3() {
    m_level3Ticket = gameRequest("userEnterMap")
                         .field("uid", userId())
                         .field("diff", kLevel3Difficulty)
                         .field("mapid", kLevel3MapId)
                         .overlay(this)
                         .send(this, &SkillScene::onTutorialSkillSceneToLevel3Result);
}

void SkillScene::onTutorialSkillSceneToLevel3Result(WebAnswer& answer) {
    if (!answer.readable()) return;
    std::shared_ptr<ClientLogic> logic = DC();
    int entered = answer.rootInt();
    if (entered <= 0 || !logic) {
        engine::log("userEnterMap %d answered %d: the third level is not entered", kLevel3MapId, entered);
        answer.closeOverlay(true);
        WebAnswer::showMessage("TaskDoneError-1", this);
        return;
    }
    logic->getSceneRecord().m_totalStep = entered;
    logic->m_level = kLevel3;
    // The step's answer closes the overlay.
    answer.keepOverlay();
    onLevel3ToGo();
}

void SkillScene::onLevel3ToGo() {
    gameRequest("userMove")
        .field("uid", userId())
        .ticket(m_level3Ticket)
        .send(this, &SkillScene::onLevel3ToGoResult);
}

void SkillScene::onLevel3ToGoResult(WebAnswer& answer) {
    if (!answer.readable()) return;
    TiXmlElement* root = answer.root();
    answer.closeOverlay(true);
    std::shared_ptr<ClientLogic> logic = DC();
    TiXmlElement* event = root->ValueStr() == kStepEvent ? root : root->FirstChildElement(kStepEvent);
    if (!event || !logic) {
        engine::log("userMove answered no step event: the third level's battle does not start");
        WebAnswer::showMessage("TaskDoneError-1", this);
        return;
    }
    SceneRecord& record = logic->getSceneRecord();
    record.m_stepEvent.fromXml(event);
    record.m_step = record.m_stepEvent.m_currentStep;
    if (record.m_stepEvent.m_type == kFightStep) onBattleBegin();
}

void SkillScene::onBattleBegin() {
    if (std::shared_ptr<ClientLogic> logic = DC()) logic->schBattleBegin(0, 0);
}
