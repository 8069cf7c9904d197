/*
 * Shows the details of a creature card or a hero in a modal popup. Load reads the layout, and
 * onNodeLoaded adds the captions, numbers and hero name and leaves the popup hidden. _onShow is
 * the way in: it stores the card in m_card, chooses which parts are visible, has SetCardInfos fill
 * them, and then sets up the OK button. The effects listed depend on the type given to
 * SetShowType, which has to be set before _onShow. Both buttons that close the popup end in
 * _onHide, which also drops the OK action.
 */
#include "Client/CardMenu/CardInfo.h"

#include <algorithm>

#include "Battle/Actions/EffectDisplayAction.h"
#include "Battle/Creature.h"
#include "Battle/Role.h"
#include "Battle/SkillEffect.h"
#include "Client/BattleScene/BuffView.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/CTexture2DCache.h"
#include "Client/CardManager.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/StrokeLabel.h"
#include "Client/EquipmentScene/EquipmentGemEffect.h"
#include "Client/EquipmentScene/EquipmentGemEffectSingle.h"
#include "Client/EquipmentScene/EquipmentGemEffectView.h"
#include "Model/CardData.h"
#include "Model/Equipment.h"
#include "Model/GameRes.h"
#include "platform/audio/Audio.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderLibrary.h"

using engine::Color3B;
using engine::Node;

namespace {

constexpr const char* kSource = "Classes/Client/CardMenu/CardInfo";
constexpr const char* kCaptionKeys[] = {"CardInfo1", "CardInfo2", "CardInfo3", "CardInfo4", "CardInfo8"};
// Index of the fifth caption, which the layout numbers 8. Heroes and creatures both use it, with
// different texts.
constexpr int kCaptionHeroLine = 4;
// Indexed by star less one: a three-star card shows X1.5.
constexpr const char* kRareTexts[] = {"X1", "X1.2", "X1.5", "X2", "X3"};
constexpr const char* kQualityFrames[] = {"n_Pz_chen.png", "n_Pz_lve.png", "n_Pz_lan.png", "n_Pz_zi.png",
                                          "n_Pz_chen.png"};
constexpr const char* kUnrankedFirstFrame = "n_Pz_hui.png";
// Indexed by power less two, because equipment of power 1 shows no glow.
constexpr const char* kEquipmentGlows[] = {"n_daojukuang2_guang.png", "n_daojukuang3_guang.png",
                                           "n_daojukuang4_guang.png", "n_daojukuang5_guang.png"};
// Two halves to a star, so ten halves fill five stars.
constexpr int kMaxHalfStars = 10;
constexpr int kClasses = 5;
constexpr int kRaces = 5;
// Values of m_showType: 1 lists the effects the creature's abilities would add, 2 those it holds
// at the moment. With other values only the awakening text can appear.
constexpr int kAddEffect = 1;
constexpr int kHeldEffects = 2;
// The values of SkillEffect::m_isBuff, which tells three kinds apart and is not a plain yes or no.
enum EffectKind { kGift = 0, kBuff = 1, kDebuff = 2 };
const Color3B kBuffColour{0, 255, 0};
const Color3B kDebuffColour{255, 0, 0};
// Indexed by equipment power less one.
const Color3B kQualityColours[] = {
    {255, 255, 255}, {0, 255, 0}, {28, 134, 238}, {164, 0, 200}, {255, 127, 0}};
constexpr float kHeroNameSize = 30;
constexpr float kHeroNameStroke = 1;
constexpr const char* kHeroNameFont = "SimHei";

std::string message(const std::string& key) {
    return GameRes::resGetUIMessage(key, true);
}

void show(Node* node, bool on) {
    if (node) node->setVisible(on);
}

void enable(engine::ControlButton* button, bool on) {
    if (!button) return;
    button->setVisible(on);
    button->setEnabled(on);
}

// A name without a frame leaves the sprite's present picture in place.
void setFrame(engine::Sprite* sprite, const std::string& name) {
    if (!sprite) return;
    if (engine::SpriteFrame* frame = findFrame(name)) sprite->setDisplayFrame(frame);
}

void setText(engine::LabelBMFont* label, const std::string& text) {
    if (label) label->setString(text);
}

std::string bracketed(const std::string& name, const std::string& desc) {
    return message("bracket1") + name + message("bracket2") + desc;
}

}  // namespace

CardInfo* CardInfo::create() {
    return engine::create<CardInfo>();
}

CardInfo* CardInfo::Load() {
    // The loaders have to be registered before the read, since the reader creates the layout's
    // custom classes through them.
    engine::NodeLoaderLibrary* library = engine::NodeLoaderLibrary::getInstance();
    library->registerNodeLoader("CardInfo", CardInfoLoader::loader());
    library->registerNodeLoader("EquipmentGemEffectView", EquipmentGemEffectViewLoader::loader());
    library->registerNodeLoader("EquipmentGemEffectSingle", EquipmentGemEffectSingleLoader::loader());
    return engine::LayoutReader::read<CardInfo>("CardInfo");
}

bool CardInfo::init() {
    if (!engine::Layer::init()) return false;
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    return true;
}

bool CardInfo::assignMember(engine::Ref*, const std::string& memberName, Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "creRoleSpr", m_creRoleSpr);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnOk", m_btnOk);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMBtnOk", m_labBMBtnOk);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnEffect", m_btnEffect);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmEffect", m_lbbmEffect);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnOnClose", m_btnOnClose);
    for (int i = 0; i < kGiftLines; ++i)
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("giftLB_" + std::to_string(i)).c_str(), m_giftLB[i]);
    // The two names of one effect count differently: buffLBBM_0 and eff1 both belong to index 0.
    for (int i = 0; i < kEffects; ++i) {
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("buffLBBM_" + std::to_string(i)).c_str(),
                           m_buffLBBM[i]);
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("eff" + std::to_string(i + 1)).c_str(), m_eff[i]);
    }
    ENGINE_BIND_MEMBER(kSource, memberName, node, "topNameLBBM", m_topNameLBBM);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "rareLBBM", m_rareLBBM);
    for (int i = 0; i < kStars; ++i) {
        // Each star has two sprites: starSpr_0Back goes to m_starBack[0], and starSpr_0 to
        // m_starSpr[0].
        std::string star = "starSpr_" + std::to_string(i);
        ENGINE_BIND_MEMBER(kSource, memberName, node, (star + "Back").c_str(), m_starBack[i]);
        ENGINE_BIND_MEMBER(kSource, memberName, node, star.c_str(), m_starSpr[i]);
    }
    ENGINE_BIND_MEMBER(kSource, memberName, node, "leaderLBBM", m_leaderLBBM);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "expLBBM", m_expLBBM);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labLv", m_labLv);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labAttack", m_labAttack);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labHp", m_labHp);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "LvBar", m_lvBar);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "raceBgSpr", m_raceBgSpr);
    for (int i = 0; i < 5; ++i) {
        // The captions are numbered 1 to 4 and then 8, so index 4 is bound to labBMCardInfo8.
        int number = i < 4 ? i + 1 : 8;
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("labBMCardInfo" + std::to_string(number)).c_str(),
                           m_captions[i]);
    }
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labRoleInfo", m_labRoleInfo);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "buffsLBBM", m_buffsLBBM);
    for (int i = 0; i < kEquipmentParts; ++i) {
        std::string n = std::to_string(i);
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("sprBack" + n).c_str(), m_sprBack[i]);
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("sprIcon" + n).c_str(), m_sprIcon[i]);
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("sprColor" + n).c_str(), m_sprColor[i]);
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("cardInfoEquipLevel" + n + "LBBM").c_str(),
                           m_equipLevel[i]);
    }
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprEffDescBack", m_sprEffDescBack);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labEffDesc", m_labEffDesc);
    return false;
}

engine::Selector<engine::Ref*> CardInfo::resolveControlSelector(engine::Ref*,
                                                                const std::string& selectorName) {
    if (selectorName == "onOK") return engine::selector(this, &CardInfo::onOk);
    if (selectorName == "onClose") return engine::selector(this, &CardInfo::onClose);
    if (selectorName == "onShowEffect") return engine::selector(this, &CardInfo::onShowEffect);
    return {};
}

void CardInfo::onNodeLoaded(Node*, engine::NodeLoader*) {
    for (engine::RefPtr<engine::LabelTTF>& line : m_giftLB) RestTTFSize(line.get());
    // kCaptionKeys has the same order as m_captions. switchRoleOrMonster sets the last caption
    // anew at each showing.
    for (int i = 0; i < 5; ++i) setText(m_captions[i].get(), message(kCaptionKeys[i]));
    setText(m_buffsLBBM.get(), message("CardInfo9"));
    setText(m_labBMBtnOk.get(), message("CardInfo10"));
    setText(m_buffLBBM[0].get(), message("CardInfo11"));
    setText(m_lbbmEffect.get(), message("CardInfo12"));
    // The popup's layer claims every touch while visible, so its buttons need a priority of their
    // own to receive theirs.
    for (engine::ControlButton* button : {m_btnOk.get(), m_btnEffect.get(), m_btnOnClose.get()}) {
        if (button) button->setTouchPriority(kButtonPriority);
    }
    // The layout labels only mark the places; the values are drawn by number labels put over them.
    m_levelNumber = numberOver(m_labLv.get());
    m_attackNumber = numberOver(m_labAttack.get());
    m_hpNumber = numberOver(m_labHp.get());
    m_heroName = StrokeLabel::create("", kHeroNameFont, kHeroNameSize, kHeroNameStroke, Color3B::black(),
                                     engine::TextAlignment::Center, engine::VerticalTextAlignment::Top);
    if (m_heroName) {
        m_heroName->setColor(Color3B::white());
        addChild(m_heroName.get());
        if (m_topNameLBBM) {
            // The hero's name takes the place of the creature's name label, and
            // switchRoleOrMonster decides which of the two is seen.
            m_heroName->setPosition(m_topNameLBBM->getPosition());
            m_topNameLBBM->setVisible(false);
        }
    }
    show(m_sprEffDescBack.get(), false);
    show(m_labEffDesc.get(), false);
    // Leaves the fresh popup hidden, with no OK action, until _onShow.
    _onHide();
}

// Builds a number label from a character map with cells of 22 by 35 starting at '0'. It takes over
// the placeholder's parent and position and hides the placeholder. Without a placeholder it is
// added to the popup itself.
engine::LabelAtlas* CardInfo::numberOver(Node* placeholder) {
    engine::LabelAtlas* number = engine::LabelAtlas::create("", kNumberFont, 22, 35, '0');
    if (!number) return nullptr;
    number->setAnchorPoint(engine::Point(0.5f, 0.5f));
    Node* parent = placeholder && placeholder->getParent() ? placeholder->getParent() : this;
    parent->addChild(number);
    if (placeholder) {
        number->setPosition(placeholder->getPosition());
        placeholder->setVisible(false);
    }
    return number;
}

// A fixed box makes a long text wrap inside it and not run on in one line.
void CardInfo::RestTTFSize(engine::LabelTTF* label) {
    if (label) label->setDimensions(engine::Size(kGiftLineWidth, kGiftLineHeight));
}

// Only stores the type; a popup already on show changes when GetEffects next runs.
void CardInfo::SetShowType(int type) {
    m_showType = type;
}

// Modal while shown: the touch is the popup's, and it closes an open
// effect description.
bool CardInfo::onTouchBegan(engine::Touch*) {
    // Refusing the touch while hidden lets it go on to whatever lies below.
    if (!isVisible()) return false;
    show(m_sprEffDescBack.get(), false);
    show(m_labEffDesc.get(), false);
    return true;
}

// Works on the popup passed in, and does nothing without a popup or a card. The OK button appears
// only when there is both a callback and a non-empty text for okKey.
void CardInfo::_onShow(Node*, CardInfo* popup, CreatureCard* card, const engine::Selector<>& onOk,
                       const std::string& okKey) {
    if (!popup || !card) return;
    // Puts the gift lines back where the layout had them, so that the hero shift cannot add up
    // over several showings.
    if (popup->m_giftShift > 0) {
        popup->moveGiftLines(popup->m_giftShift);
        popup->m_giftShift = 0;
    }
    show(popup->m_sprEffDescBack.get(), false);
    show(popup->m_labEffDesc.get(), false);
    engine::Audio::getInstance()->playEffect(kOpenSound);

    popup->m_card.reset(card);
    if (auto hero = std::dynamic_pointer_cast<Role>(card->getCreature())) {
        popup->switchRoleOrMonster(true);
        // A hero with a summon level is shown as a level boss, which hides again most of what
        // switchRoleOrMonster has just turned on.
        if (hero->m_summonLevel != 0) {
            popup->showForLevelBoss();
        } else {
            popup->setRoleInfo(hero);
        }
    } else {
        popup->switchRoleOrMonster(false);
    }
    // Has to follow the switches above: for a creature they turn on all stars, and GetInfos then
    // hides those it has not earned.
    popup->SetCardInfos();

    std::string okText = message(okKey);
    if (okText.empty() || !onOk) {
        // Called for its clearing of the action and the button; the popup itself is made visible
        // again at the end.
        popup->_onHide();
    } else {
        setText(popup->m_labBMBtnOk.get(), okText);
        // Wrapped as an action because onOk runs it on the popup's parent.
        popup->setOKAction(engine::CallFunc::create(onOk));
        enable(popup->m_btnOk.get(), true);
        show(popup->m_labBMBtnOk.get(), true);
    }
    popup->setVisible(true);
}

// Clearing the action limits a callback to one showing, so the next card cannot trigger the last
// one's.
void CardInfo::_onHide() {
    setOKAction(nullptr);
    setVisible(false);
    showOkButton(false);
}

void CardInfo::setOKAction(engine::CallFunc* action) {
    m_okAction = action;
}

// Toggles the text and its background, so a second call closes the description. onTouchBegan and
// _onShow hide both, which keeps the two in step.
void CardInfo::setEffDesc(const std::string& text) {
    if (m_labEffDesc) {
        m_labEffDesc->setString(text);
        m_labEffDesc->setVisible(!m_labEffDesc->isVisible());
    }
    if (m_sprEffDescBack) m_sprEffDescBack->setVisible(!m_sprEffDescBack->isVisible());
}

// Takes the number from the layout name, not the array index: 1 to 4 give the first four captions,
// 8 the fifth, and others null.
engine::LabelBMFont* CardInfo::getCaption(int n) const {
    if (n >= 1 && n <= 4) return m_captions[n - 1].get();
    return n == 8 ? m_captions[kCaptionHeroLine].get() : nullptr;
}

void CardInfo::moveGiftLines(float dy) {
    for (engine::RefPtr<engine::LabelTTF>& line : m_giftLB) {
        if (line) line->setPosition(line->getPosition() + engine::Point(0, dy));
    }
}

void CardInfo::showOkButton(bool on) {
    enable(m_btnOk.get(), on);
    show(m_labBMBtnOk.get(), on);
}

void CardInfo::showEffectButton(bool on) {
    enable(m_btnEffect.get(), on);
    show(m_lbbmEffect.get(), on);
}

void CardInfo::showEquipment(bool on) {
    for (int i = 0; i < kEquipmentParts; ++i) {
        show(m_sprBack[i].get(), on);
        show(m_sprIcon[i].get(), on);
        show(m_sprColor[i].get(), on);
        show(m_equipLevel[i].get(), on);
    }
}

void CardInfo::showCreatureParts(bool on) {
    show(m_topNameLBBM.get(), on);
    show(m_rareLBBM.get(), on);
    for (int i = 0; i < kStars; ++i) {
        show(m_starBack[i].get(), on);
        show(m_starSpr[i].get(), on);
    }
    show(m_leaderLBBM.get(), on);
    show(m_expLBBM.get(), on);
    // Stops before the fifth caption, which heroes show as well.
    for (int i = 0; i < 4; ++i) show(m_captions[i].get(), on);
}

// Chooses the visible parts for a hero or a creature; the values are filled in later. The gift
// lines are used by both.
void CardInfo::switchRoleOrMonster(bool isHero) {
    show(m_heroName.get(), isHero);
    showEquipment(isHero);
    show(m_labRoleInfo.get(), isHero);
    showCreatureParts(!isHero);
    for (engine::RefPtr<engine::LabelTTF>& line : m_giftLB) show(line.get(), true);
    if (isHero) {
        // Shifts only from the unshifted state, so a second call for a hero does not lower the
        // lines again. m_giftShift keeps the distance for _onShow to undo.
        if (m_giftShift == 0) moveGiftLines(-kHeroGiftShift);
        m_giftShift = kHeroGiftShift;
        showOkButton(false);
    } else {
        // A creature gets the OK button only if an action is set at this point; _onShow settles it
        // for good afterwards.
        showOkButton(m_okAction != nullptr);
    }
    showEffectButton(isHero);
    setText(m_captions[kCaptionHeroLine].get(), message(isHero ? "CardInfo13" : "CardInfo8"));
}

// Leaves the hero name, the picture and the gift lines. It has to run after switchRoleOrMonster,
// which turns the hero's parts on.
void CardInfo::showForLevelBoss() {
    showEquipment(false);
    showCreatureParts(false);
    show(m_captions[kCaptionHeroLine].get(), false);
    show(m_labRoleInfo.get(), false);
    showOkButton(false);
    showEffectButton(false);
    for (engine::RefPtr<engine::LabelTTF>& line : m_giftLB) show(line.get(), true);
}

void CardInfo::setRoleInfo(const std::shared_ptr<Role>& hero) {
    for (int part = 0; part < kEquipmentParts; ++part) {
        auto found = hero->m_equipment.find(part);
        if (found == hero->m_equipment.end() || !found->second) continue;
        const Equipment& piece = *found->second;
        // The record number joins part and power: part 2 with power 3 is (2 + 1) * 100 + 3 = 303.
        if (const TiXmlElement* record = GameRes::resFindEquipmentData((part + 1) * 100 + piece.m_power)) {
            if (const char* icon = record->Attribute("icon")) setFrame(m_sprIcon[part].get(), icon);
        }
        engine::LabelBMFont* level = m_equipLevel[part].get();
        setText(level, "+" + std::to_string(piece.m_level));
        // Ends here for a power outside 1 to 5, which would reach past the colour and glow tables.
        if (piece.m_power < 1 || piece.m_power > 5) continue;
        if (level) level->setColor(kQualityColours[piece.m_power - 1]);
        if (piece.m_power == 1) {
            show(m_sprColor[part].get(), false);
        } else {
            // Power 2 takes the first glow and power 5 the fourth.
            setFrame(m_sprColor[part].get(), kEquipmentGlows[piece.m_power - 2]);
        }
    }
    // Parties 1 to 5 have a description; party 3 reads the message ClassSkillDesc3.
    if (hero->m_party >= 1 && hero->m_party <= kClasses && m_labRoleInfo)
        m_labRoleInfo->setString(message("ClassSkillDesc" + std::to_string(hero->m_party)));
}

// Fills the popup from m_card and does nothing without a card or creature. Each Init step comes
// before its Get step, because the Get steps write only what this card has and would leave the
// last card's texts standing.
void CardInfo::SetCardInfos() {
    CreatureCard* card = m_card.get();
    if (!card || !card->getCreature()) return;
    if (m_creRoleSpr) {
        setFrame(m_creRoleSpr.get(), card->getCreature()->m_pic + "_b.png");
        if (ClientLogic::s_HeXieCode > kHiddenPictureRating) m_creRoleSpr->setVisible(false);
        m_creRoleSpr->setScale(kPictureScale);
    }
    InitEffects();
    GetEffects();
    InitInfos();
    GetInfos();
}

void CardInfo::InitEffects() {
    for (engine::RefPtr<engine::LabelTTF>& line : m_giftLB) {
        if (line) line->setString("");
    }
    show(m_buffsLBBM.get(), false);
    // SetEffectTTF turns on the places it uses, so all of them start empty and hidden.
    for (int i = 0; i < kEffects; ++i) {
        setText(m_buffLBBM[i].get(), "");
        show(m_eff[i].get(), false);
    }
}

// Relies on SetCardInfos having checked the card and its creature. The two counts are the next
// free gift line and the next free effect place, carried from effect to effect.
void CardInfo::GetEffects() {
    const std::shared_ptr<Creature>& creature = m_card.get()->getCreature();
    int giftCount = 0;
    int buffCount = 0;
    if (m_showType == kAddEffect) {
        for (const std::shared_ptr<SkillAction>& action : creature->m_ability) {
            // Other abilities are passed over: only AddEffect actions name an effect to look up.
            if (!action || action->getName() != "AddEffect") continue;
            auto* adding = dynamic_cast<EffectDisplayAction*>(action.get());
            const TiXmlElement* record = adding ? GameRes::resFindEffectData(adding->m_effectId) : nullptr;
            if (!record) continue;
            // A separate effect read from the table for display; the creature's own effects are
            // not touched.
            auto effect = std::make_shared<SkillEffect>();
            effect->import(record);
            SetEffectTTF(effect, giftCount, buffCount);
        }
    } else if (m_showType == kHeldEffects) {
        for (const auto& held : creature->m_effects) {
            if (held.second) SetEffectTTF(held.second, giftCount, buffCount);
        }
    }
    // The awakening text goes on the line after the last gift: with two gifts it is index 2. If
    // the gifts fill all lines, it is left out.
    if (creature->m_awake <= 0 || giftCount >= kGiftLines) return;
    const TiXmlElement* awake = GameRes::resFindAwake(creature->m_creatureId, creature->m_awake);
    if (!awake || !m_giftLB[giftCount]) return;
    const char* name = awake->Attribute("name");
    const char* desc = awake->Attribute("desc");
    m_giftLB[giftCount]->setString(bracketed(name ? name : "", desc ? desc : ""));
}

// Puts one effect in the next free place of its kind and advances that count. Buffs and debuffs
// share one row of places and differ in colour, while gifts have their own text lines. Effects
// beyond the available places are skipped.
void CardInfo::SetEffectTTF(const std::shared_ptr<SkillEffect>& effect, int& giftCount, int& buffCount) {
    switch (effect->m_isBuff) {
        case kBuff:
        case kDebuff:
            if (buffCount >= kEffects) return;
            show(m_buffsLBBM.get(), true);
            if (engine::LabelBMFont* name = m_buffLBBM[buffCount].get()) {
                name->setColor(effect->m_isBuff == kBuff ? kBuffColour : kDebuffColour);
                name->setString(effect->m_name);
            }
            if (BuffView* icon = m_eff[buffCount].get()) {
                icon->setVisible(true);
                icon->UpdateEffect(effect);
            }
            ++buffCount;
            return;
        case kGift:
            if (giftCount >= kGiftLines) return;
            if (m_giftLB[giftCount])
                m_giftLB[giftCount]->setString(bracketed(effect->m_name, effect->m_desc));
            // Counts up even when the label is missing, so later gifts keep their positions.
            ++giftCount;
            return;
        default:
            return;
    }
}

void CardInfo::InitInfos() {
    setText(m_rareLBBM.get(), "");
    setText(m_leaderLBBM.get(), "");
    setText(m_expLBBM.get(), "0/0");
}

void CardInfo::GetInfos() {
    CreatureCard* card = m_card.get();
    if (!card || !card->getCreature()) return;
    const Creature& creature = *card->getCreature();
    if (creature.m_type >= 1 && creature.m_type <= kRaces) setFrame(m_raceBgSpr.get(), kRaceBack);
    if (creature.m_star >= 1 && creature.m_star <= 5) {
        setText(m_rareLBBM.get(), kRareTexts[creature.m_star - 1]);
        // A one-star card with a rank other than 0 gets its own frame in place of the first
        // quality frame.
        bool unranked = creature.m_star == 1 && creature.m_rank != 0;
        setFrame(m_lvBar.get(), unranked ? kUnrankedFirstFrame : kQualityFrames[creature.m_star - 1]);
    }
    // Seven halves give full = 3 and half = 1: stars 0 to 2 are full, star 3 is half, and later
    // ones are hidden. The clamp keeps values outside 0 to 10 within the range.
    int halfStars = std::clamp(creature.m_semiPentacle, 0, kMaxHalfStars);
    int full = halfStars / 2;
    int half = halfStars % 2;
    for (int i = 0; i < kStars; ++i) {
        engine::Sprite* star = m_starSpr[i].get();
        if (!star) continue;
        if (i < full) setFrame(star, kFullStar);
        if (i == full && half == 1) setFrame(star, kHalfStar);
        star->setVisible(i < full + half);
    }
    setText(m_leaderLBBM.get(), std::to_string(CardManager::GetLeaderShipByRank(creature.m_rank)));
    // A card without card data shows 0 experience. The second number is ten times the level, so
    // level 12 reads 0/120.
    int exp = card->getCardData() ? card->getCardData()->m_exp : 0;
    setText(m_expLBBM.get(), std::to_string(exp) + "/" + std::to_string(creature.m_level * 10));
    // Writes to the label that switchRoleOrMonster left visible: the outlined one for heroes, the
    // bitmap one for creatures.
    if (creature.isRole()) {
        if (m_heroName) m_heroName->setString(creature.m_name);
    } else {
        setText(m_topNameLBBM.get(), creature.m_name);
    }
    if (m_levelNumber) m_levelNumber->setString(std::to_string(creature.getLevel()));
    if (m_attackNumber) m_attackNumber->setString(std::to_string(creature.getDamage(0, 1.0f)));
    if (m_hpNumber) m_hpNumber->setString(std::to_string(creature.getHp()));
}

void CardInfo::onOk(engine::Ref*) {
    // Has to come before _onHide, which clears m_okAction. The action runs on the parent, so
    // without a parent the callback is not called.
    if (getParent() && m_okAction) getParent()->runAction(m_okAction.get());
    engine::Audio::getInstance()->playEffect(kButtonSound);
    _onHide();
}

// Closes without running the OK action, which _onHide discards.
void CardInfo::onClose(engine::Ref*) {
    engine::Audio::getInstance()->playEffect(kButtonSound);
    _onHide();
}

void CardInfo::onShowEffect(engine::Ref*) {
    // The target is set before Load, so it is already in place while the popup is being read.
    EquipmentGemEffect::setTargetCard(m_card.get());
    EquipmentGemEffect* popup = EquipmentGemEffect::Load();
    // Removing the previous popup first keeps repeated taps from stacking several on this one.
    if (m_gemEffect) m_gemEffect->removeFromParentAndCleanup(true);
    m_gemEffect = popup;
    if (popup) addChild(popup);
}
