/*
 * Loads a two-button dialog from a layout and carries it from opening to closing. onSetMessage
 * loads, fills and attaches the box; during loading, onNodeLoaded has already put a hidden text
 * entry on the running scene rather than inside the box. Both button handlers end in onMessageOk,
 * except when OK opened a link. Because the scene holds the entry, removing the box does not
 * remove it: closing, cleanup and the destructor each deal with it, and dropEntry nulls m_entry so
 * that these paths can follow one another.
 */
#include "Client/CommonUI/MessageBox3.h"

#include "Client/CommonUI/PopupSupport.h"
#include "Client/CommonUI/UrlOpener.h"
#include "Client/LevelSelect/RewardView.h"
#include "Model/GameRes.h"
#include "platform/director/Director.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/nodes/Scene.h"

namespace {

constexpr const char* kSource = "Classes/Client/CommonUI/MessageBox3";
constexpr const char* kEntryFrame = "shurukuang.png";
const engine::Size kEntrySize(510, 40);
constexpr const char* kEntryFont = "SimHei";
constexpr float kEntryFontSize = 22;

}  // namespace

// Shared by all boxes and outlives them, so the text can be read after the box has closed. OK on a
// box with an entry overwrites it, even with an empty text; Cancel leaves the earlier text in
// place.
std::string MessageBox3::s_enteredText;

MessageBox3* MessageBox3::create() {
    return engine::create<MessageBox3>();
}

MessageBox3* MessageBox3::Load() {
    return engine::LayoutReader::read<MessageBox3>("MessageBox3");
}

// A box let go together with its scene (the scene off the stage, releasing
// its children) leaves the entry to go with the scene: taking it off the
// scene then would change the children the scene is walking.
MessageBox3::~MessageBox3() {
    if (!m_entry) return;
    engine::Node* holder = m_entry->getParent();
    if (holder && holder->isRunning()) {
        dropEntry();
        return;
    }
    m_entry->setVisible(false);
    m_entry->setEnabled(false);
}

bool MessageBox3::init() {
    if (!Layer::init()) return false;
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    return true;
}

MessageBox3* MessageBox3::onSetMessage(const std::string& text, engine::Node* node, bool addToNode,
                                       engine::Action* action, const std::string& link, bool withEntry) {
    PopupSupport::playOpenSound();
    MessageBox3* box = Load();
    if (!box) return nullptr;
    box->m_link = link;
    box->setMessage(text);
    box->m_action = action;
    PopupSupport::centreInWindow(box);
    PopupSupport::attach(box, node, addToNode);
    // createEntry makes the entry for plain boxes too, hidden and disabled. m_entryEnabled lets
    // onOk read it; without the flag, OK on a plain box would replace the stored text with that of
    // an unused entry.
    if (withEntry) {
        if (box->m_sprChat) box->m_sprChat->setVisible(true);
        if (box->m_entry) {
            box->m_entry->setVisible(true);
            box->m_entry->setEnabled(true);
        }
        box->m_entryEnabled = true;
    }
    return box;
}

void MessageBox3::setMessage(const std::string& text) {
    if (!m_message) return;
    // Clearing the dimensions makes the label measure its text unwrapped; with an earlier wrap
    // still set, the size read below would be that of the wrapped block.
    m_message->setDimensions(engine::Size());
    m_message->setString(text);
    m_message->setHorizontalAlignment(engine::TextAlignment::Center);
    m_message->setVerticalAlignment(engine::VerticalTextAlignment::Center);
    const engine::Size& line = m_message->getContentSize();
    int width = static_cast<int>(line.width);
    int height = static_cast<int>(line.height);
    int wrapWidth = static_cast<int>(kWrapWidth);
    // The height is one line plus the text's area spread over the wrap width, in whole numbers: a
    // text 1000 wide and 26 high gets 26 + 26000 / 440 = 26 + 59 = 85. The extra line leaves room
    // for what is lost at line breaks.
    m_message->setDimensions(
        engine::Size(kWrapWidth, static_cast<float>(height + width * height / wrapWidth)));
}

void MessageBox3::onOk(engine::Ref*) {
    // Removing the box from its parent may release the last other reference, so this one keeps the
    // members valid until the handler returns.
    engine::RefPtr<MessageBox3> keep(this);
    PopupSupport::playButtonSound();
    // Before the action, which reads it.
    if (m_entryEnabled && m_entry) s_enteredText = m_entry->getText();
    // Starting the action and updating it to 1 runs it to its end at once, without the scheduler,
    // so its effect comes before the link opens or the box closes.
    if (getParent() && m_action) {
        m_action->startWithTarget(getParent());
        m_action->update(1);
    }
    if (UrlOpener::openIfWebLink(m_link)) return;
    onMessageOk();
}

void MessageBox3::onCancle(engine::Ref*) {
    engine::RefPtr<MessageBox3> keep(this);
    PopupSupport::playButtonSound();
    // The result view's question about rewards that do not fit sends the
    // player to the bag.
    RewardView* view = dynamic_cast<RewardView*>(getParent());
    if (view && !view->m_voteAsked) view->switchToItemScene();
    onMessageOk();
}

void MessageBox3::onMessageOk() {
    // Removal with cleanup can reach dropEntry again through cleanup; m_entry is null by then, and
    // the second call does nothing.
    dropEntry();
    removeFromParentAndCleanup(true);
}

void MessageBox3::cleanup() {
    dropEntry();
    Layer::cleanup();
}

void MessageBox3::dropEntry() {
    if (!m_entry) return;
    m_entry->removeFromParentAndCleanup(true);
    m_entry = nullptr;
}

bool MessageBox3::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "message", m_message);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "ok", m_ok);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "cancel", m_cancel);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMOk", m_labBMOk);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMCancel", m_labBMCancel);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprChat", m_sprChat);
    return false;
}

engine::Selector<engine::Ref*> MessageBox3::resolveControlSelector(engine::Ref*,
                                                                   const std::string& selectorName) {
    if (selectorName == "onOk") return engine::selector(this, &MessageBox3::onOk);
    if (selectorName == "onCancle") return engine::selector(this, &MessageBox3::onCancle);
    return {};
}

void MessageBox3::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    if (m_labBMOk) m_labBMOk->setString(GameRes::resGetUIMessage("MessageBox31", true));
    if (m_labBMCancel) m_labBMCancel->setString(GameRes::resGetUIMessage("MessageBox32", true));
    if (m_ok) m_ok->setTouchPriority(kButtonPriority);
    if (m_cancel) m_cancel->setTouchPriority(kButtonPriority);
    setZOrder(kZOrder);
    createEntry();
}

void MessageBox3::createEntry() {
    engine::Scale9Sprite* background =
        engine::Scale9Sprite::createWithSpriteFrame(engine::SpriteLoader::frameNamed(kEntryFrame));
    if (!background) background = engine::Scale9Sprite::create();
    background->setPreferredSize(kEntrySize);
    // The background gives the entry its body but stays unseen at opacity 0.
    background->setOpacity(0);
    m_entry = engine::EditBox::create(kEntrySize, background);
    if (!m_entry) return;
    m_entry->setPlaceHolder(GameRes::resGetUIMessage("ChatPlaceHolder", true));
    m_entry->setPlaceholderFontColor(engine::Color3B::black());
    m_entry->setFont(kEntryFont, kEntryFontSize);
    m_entry->setFontColor(engine::Color3B::black());
    m_entry->setAnchorPoint(engine::Point(0, 0.5f));
    m_entry->setMaxLength(kEntryMaxLength);
    m_entry->setReturnType(engine::KeyboardReturnType::Done);
    m_entry->setInputMode(engine::EditBoxInputMode::SingleLine);
    if (m_sprChat) {
        engine::Node* holder = m_sprChat->getParent();
        // The entry becomes a child of the scene, so the marker's position, relative to its own
        // parent, is turned into world coordinates.
        m_entry->setPosition(holder ? holder->convertToWorldSpace(m_sprChat->getPosition())
                                    : m_sprChat->getPosition());
        m_sprChat->setVisible(false);
    }
    m_entry->setTouchPriority(kButtonPriority);
    m_entry->setVisible(false);
    m_entry->setEnabled(false);
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene())
        scene->addChild(m_entry.get(), kEntryZOrder);
}

bool MessageBox3::onTouchBegan(engine::Touch*) {
    return true;
}
