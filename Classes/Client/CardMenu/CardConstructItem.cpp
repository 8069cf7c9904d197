/*
 * Fills one row of the fragment list and turns its two buttons into calls on the page. The layout
 * members are bound first, onNodeLoaded writes the fixed captions, and setCardConstructItem may
 * then run many times on the same row. It stores the creature and the tab, and the button handlers
 * work from those two numbers; while either is 0, presses do nothing. The page is looked up from
 * the running scene at the moment of the press, so the row keeps no pointer to it.
 */
#include "Client/CardMenu/CardConstructItem.h"

#include <memory>

#include "Battle/Role.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/CTexture2DCache.h"
#include "Client/CardManager.h"
#include "Client/CardMenu/CardConstructPage.h"
#include "Client/CardMenu/CardInfo.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Model/CardData.h"
#include "Model/GameRes.h"
#include "Model/ItemManager.h"
#include "platform/audio/Audio.h"
#include "platform/controls/ScrollView.h"
#include "platform/director/Director.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/nodes/Scene.h"

namespace {

constexpr const char* kSource = "Classes/Client/CardMenu/CardConstructItem";
const char* const kLabelNames[] = {"lbbmName", "lbbm1",    "lbbm2",   "lbbm3",  "lbbm4",
                                   "lbm5",     "lbbmNeed", "lbbmOwn", "lbbmSP", "lbbmConstruct"};

// Gives 0 while there is no client logic, local role or item store, so a row filled that early
// shows nothing owned instead of failing.
int held(int item) {
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr;
    return role && role->m_items ? role->m_items->findItemNum(item) : 0;
}

// The construct page the row stands on: the running scene's first child.
CardConstructPage* runningPage() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // front() needs at least one child, hence the count test. A first child of another class makes
    // the cast give null, which both button handlers test for.
    if (!scene || scene->getChildrenCount() == 0) return nullptr;
    return dynamic_cast<CardConstructPage*>(scene->getChildren().front());
}

}  // namespace

CardConstructItem* CardConstructItem::create() {
    return engine::create<CardConstructItem>();
}

CardConstructItem* CardConstructItem::Load() {
    return engine::LayoutReader::read<CardConstructItem>("CardConstructItem");
}

int CardConstructItem::universalFragment(int rankTab) {
    return rankTab == CardConstructPage::kFourStars   ? 2001
           : rankTab == CardConstructPage::kFiveStars ? 3001
                                                      : 0;
}

engine::LabelBMFont* CardConstructItem::getLabel(const std::string& name) const {
    auto found = m_labels.find(name);
    return found != m_labels.end() ? found->second.get() : nullptr;
}

// Rows are reused, so the counts, colour and button state are written again on each call. For a
// need of 20 with 12 own and 5 universal fragments, lbbmOwn shows 17 in the short colour, lbbmSP
// shows 5 and the button is off; with 8 universal ones the sum is 20 and the button comes on.
void CardConstructItem::setCardConstructItem(int creatureId, const std::string& picture,
                                             const std::string& name, int fragment, int need, int rankTab) {
    int own = 0;
    int universal = 0;
    if (const int shared = universalFragment(rankTab)) {
        if (m_sprBack)
            PopupSupport::showFrame(m_sprBack.get(), rankTab == CardConstructPage::kFourStars
                                                         ? "jm_rongheshishi.png"
                                                         : "jm_ronghechuanshuo.png");
        own = held(fragment);
        universal = held(shared);
    }
    // Widened before adding, so two large int counts cannot overflow the sum.
    const long long owned = static_cast<long long>(own) + universal;
    if (engine::LabelBMFont* label = getLabel("lbbmNeed")) label->setString(std::to_string(need));
    if (engine::LabelBMFont* label = getLabel("lbbmOwn")) {
        label->setString(std::to_string(owned));
        label->setColor(owned < need ? kShortColour : kEnoughColour);
    }
    if (engine::LabelBMFont* label = getLabel("lbbmSP")) label->setString(std::to_string(universal));
    if (m_sprPic) {
        if (engine::SpriteFrame* frame = findFrame(picture + "tou.png")) m_sprPic->setDisplayFrame(frame);
        m_sprPic->setVisible(true);
    }
    if (m_btnConstruct) m_btnConstruct->setEnabled(owned >= need);
    if (engine::LabelBMFont* label = getLabel("lbbmName"))
        label->setString(name + GameRes::resGetUIMessage("CardConstructItem5", true));
    m_creatureId = creatureId;
    m_rankTab = rankTab;
}

// Climbs to the nearest enclosing scroll view and compares in world space, as the button and the
// view have different parents. The test covers the button's height along its centre: a 40-high
// button centred at y 100 spans 80 to 120, so a view starting at 90 rejects it.
bool CardConstructItem::isBtnInside() const {
    if (!m_btnConstruct) return false;
    engine::Node* node = getParent();
    engine::ScrollView* scroll = nullptr;
    while (node && !scroll) {
        scroll = dynamic_cast<engine::ScrollView*>(node);
        node = node->getParent();
    }
    if (!scroll || !scroll->getParent()) return false;
    const engine::Size& size = m_btnConstruct->getContentSize();
    const engine::Point centre =
        m_btnConstruct->convertToWorldSpace(engine::Point(size.width / 2, size.height / 2));
    const float half = size.height / 2;
    // The visible area: the view's own size, not its content's.
    const engine::Point origin = scroll->convertToWorldSpace(engine::Point(0, 0));
    const engine::Rect box(origin.x, origin.y, scroll->getViewSize().width, scroll->getViewSize().height);
    const engine::Point low(centre.x, centre.y - half);
    const engine::Point high(centre.x, centre.y + half);
    return box.containsPoint(low) && box.containsPoint(high);
}

// A row scrolled partly past the edge may still get the press, so the button's position is checked
// before the sound and the request.
void CardConstructItem::onConstruct(engine::Ref*) {
    if (!isBtnInside() || m_creatureId == 0 || m_rankTab == 0) return;
    engine::Audio::getInstance()->playEffect(kButtonSound);
    if (CardConstructPage* page = runningPage()) page->onCardConstruct(m_creatureId, m_rankTab);
}

// Makes a level 1 card from the row's creature. Stars are the tab plus 3, so tab 1 gives 4 and tab
// 2 gives 5. m_card holds the result, so the returned pointer is good until the next call replaces
// it.
CreatureCard* CardConstructItem::createTemporaryCreCard() {
    auto record = std::make_shared<CardData>();
    record->m_cardIndex = m_creatureId;
    record->m_star = m_rankTab + 3;
    record->m_level = 1;
    record->m_exp = 0;
    record->m_semiPentacle = 0;
    record->m_stamina = record->m_star;
    record->m_awake = 0;
    record->m_gbAttend = 0;
    m_card = CardManager::CreateCreCardByData(record, false, false);
    return m_card.get();
}

void CardConstructItem::onShowCardInfo(engine::Ref*) {
    if (m_creatureId == 0 || m_rankTab == 0) return;
    CardConstructPage* page = runningPage();
    CreatureCard* card = createTemporaryCreCard();
    if (!page || !card) return;
    CardInfo::_onShow(page, page->getCardInfo(), card, engine::Selector<>(), "");
}

// Labels go into a map under their layout name, the key getLabel looks up; a new label needs its
// name in kLabelNames or it stays unbound. False means the name is not one of this row's.
bool CardConstructItem::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprBack", m_sprBack);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprPic", m_sprPic);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnPic", m_btnPic);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnConstruct", m_btnConstruct);
    for (const char* name : kLabelNames) {
        if (memberName == name) {
            engine::bindMember(memberName, name, node, m_labels[name], kSource, "assignMember", __LINE__);
            return true;
        }
    }
    return false;
}

engine::Selector<engine::Ref*> CardConstructItem::resolveControlSelector(engine::Ref*,
                                                                         const std::string& selectorName) {
    if (selectorName == "onConstruct") return engine::selector(this, &CardConstructItem::onConstruct);
    if (selectorName == "onShowCardInfo") return engine::selector(this, &CardConstructItem::onShowCardInfo);
    return {};
}

// The key numbers do not follow the label numbers: lbm5 takes CardConstructItem6, since
// CardConstructItem5 is the build caption, which is also appended to the creature's name.
void CardConstructItem::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    const struct {
        const char* member;
        const char* key;
    } captions[] = {{"lbbm1", "CardConstructItem1"}, {"lbbm2", "CardConstructItem2"},
                    {"lbbm3", "CardConstructItem3"}, {"lbbm4", "CardConstructItem4"},
                    {"lbm5", "CardConstructItem6"},  {"lbbmConstruct", "CardConstructItem5"}};
    for (const auto& caption : captions) {
        if (engine::LabelBMFont* label = getLabel(caption.member))
            label->setString(GameRes::resGetUIMessage(caption.key, true));
    }
    // The picture button stays visible but fully transparent, so the head sprite can be seen where
    // the button lies.
    if (m_btnPic) {
        m_btnPic->setVisible(true);
        m_btnPic->setOpacity(0);
    }
}
