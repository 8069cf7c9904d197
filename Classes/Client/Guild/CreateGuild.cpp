/*
 * Runs the founding of a guild from the typed text to the server's verdict. Load reads the layout,
 * and onNodeLoaded then fills the labels and puts two edit boxes on the running scene. onYes
 * checks both texts and sends them; onCreateGuildResult either refreshes the guild window and
 * closes the popup, or shows a message and leaves it open. Because the boxes are not children of
 * the popup, each way of closing relies on onExit to take them away.
 */
#include "Client/Guild/CreateGuild.h"

#include "Client/ClientLogic.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/Guild/GuildDocument.h"
#include "Client/Guild/GuildFrame.h"
#include "Client/ShopScene/ShopScene.h"
#include "Client/WebRequest.h"
#include "Model/GameRes.h"
#include "platform/actions/CallFunc.h"
#include "platform/base/Log.h"
#include "platform/director/Director.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/nodes/Scene.h"

using engine::Node;

namespace {

constexpr const char* kSource = "Classes/Client/Guild/CreateGuild";
constexpr const char* kGuildService = "guildService.asmx";
constexpr const char* kBoxFrame = "shurukuang.png";
constexpr const char* kBoxFont = "SimHei";
constexpr float kBoxFontSize = 22;
constexpr engine::Color3B kPlaceholderColour{102, 53, 0};
constexpr engine::Color3B kTextColour{70, 40, 0};

std::string uiText(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

void setText(const engine::RefPtr<engine::LabelBMFont>& label, const std::string& text) {
    if (label) label->setString(text);
}

engine::Scene* runningScene() {
    return engine::Director::getInstance()->getRunningScene();
}

}  // namespace

const engine::Size CreateGuild::kBoxBackgroundSize(310, 60);
const engine::Size CreateGuild::kBoxSize(310, 40);
const engine::Point CreateGuild::kBoxOffset(160, 310);

CreateGuild* CreateGuild::create() {
    return engine::create<CreateGuild>();
}

CreateGuild* CreateGuild::Load(GuildFrame* frame) {
    // The layout names this class, so it has to be registered before the read.
    engine::registerClass<CreateGuild, engine::SpriteLoader>("CreateGuild");
    CreateGuild* popup = engine::LayoutReader::read<CreateGuild>("CreateGuild");
    // The reference is weak: the popup does not keep the guild window alive, and m_frame may be
    // empty by the time the answer arrives.
    if (popup) popup->m_frame.reset(frame);
    return popup;
}

bool CreateGuild::init() {
    if (!Sprite::init()) return false;
    setTouchPriority(kTouchPriority);
    return true;
}

bool CreateGuild::assignMember(engine::Ref*, const std::string& memberName, Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnNo", m_btnNo);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnYes", m_btnYes);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "bmlCreateTitle", m_bmlCreateTitle);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "bmlName", m_bmlName);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "spName", m_spName);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "spWord", m_spWord);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "bmlWord", m_bmlWord);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "bmlCost", m_bmlCost);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "bmlNo", m_bmlNo);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "bmlYes", m_bmlYes);
    return false;
}

engine::Selector<engine::Ref*> CreateGuild::resolveControlSelector(engine::Ref*,
                                                                   const std::string& selectorName) {
    if (selectorName == "onNo") return engine::selector(this, &CreateGuild::onNo);
    if (selectorName == "onYes") return engine::selector(this, &CreateGuild::onYes);
    // An unknown name yields an empty selector.
    return {};
}

void CreateGuild::onNodeLoaded(Node*, engine::NodeLoader*) {
    setText(m_bmlCreateTitle, uiText("CreateGuild"));
    setText(m_bmlName, uiText("GuildName"));
    setText(m_bmlWord, uiText("GuildWorld"));
    setText(m_bmlNo, uiText("ExitBox3"));
    setText(m_bmlYes, uiText("ExitBox2"));
    // One step apart from the popup's own priority (-141 against -140), so the buttons are asked
    // first. The popup claims each touch it is offered and would otherwise keep them from being
    // pressed.
    if (m_btnYes) m_btnYes->setTouchPriority(kControlPriority);
    if (m_btnNo) m_btnNo->setTouchPriority(kControlPriority);
    engine::Scene* scene = runningScene();
    // With no running scene there are no boxes; onYes then reads an empty name and reports
    // GuildNameError.
    if (!scene) return;
    m_nameBox = makeBox(m_spName.get(), uiText("GuildName"));
    m_wordBox = makeBox(m_spWord.get(), uiText("ChatPlaceHolder1"));
    // The declaration starts with a ready text that can be sent unchanged, whereas the name starts
    // empty and must be typed.
    if (m_wordBox) m_wordBox->setText(uiText("GuildWorldStd"));
    for (const auto* box : {&m_nameBox, &m_wordBox}) {
        if (*box) scene->addChild(box->get());
    }
}

engine::EditBox* CreateGuild::makeBox(const engine::Scale9Sprite* mark, const std::string& placeholder) {
    engine::Scale9Sprite* background =
        engine::Scale9Sprite::createWithSpriteFrame(engine::SpriteLoader::frameNamed(kBoxFrame));
    // A missing frame image still gives a usable background; it is made fully transparent below in
    // either case.
    if (!background) background = engine::Scale9Sprite::create();
    background->setPreferredSize(kBoxBackgroundSize);
    background->setOpacity(0);
    engine::EditBox* box = engine::EditBox::create(kBoxSize, background);
    if (!box) return nullptr;
    box->setPlaceHolder(placeholder);
    box->setPlaceholderFontColor(kPlaceholderColour);
    box->setFont(kBoxFont, kBoxFontSize);
    box->setFontColor(kTextColour);
    // Anchored at the middle of its left edge, so the position set below is where the text begins,
    // not the centre of the box.
    box->setAnchorPoint(engine::Point(0, 0.5f));
    // The mark's position is relative to the popup, but the box will hang on the scene, hence the
    // conversion. Without a mark the box lands at kBoxOffset itself, (160, 310).
    engine::Point at = mark ? convertToWorldSpace(mark->getPosition()) : engine::Point();
    box->setPosition(at + kBoxOffset);
    box->setTouchPriority(kControlPriority);
    return box;
}

// Modal: nothing under the popup takes a touch.
bool CreateGuild::onTouchBegan(engine::Touch*) {
    return true;
}

void CreateGuild::onExit() {
    // Done while the popup leaves the stage, whatever caused it, or the boxes would stay behind on
    // the scene.
    dropBoxes();
    Touchable<engine::Sprite>::onExit();
}

void CreateGuild::dropBoxes() {
    for (auto* box : {&m_nameBox, &m_wordBox}) {
        // Each pointer is cleared after the removal, so a second call finds nothing to do.
        if (*box) (*box)->removeFromParentAndCleanup(true);
        *box = nullptr;
    }
}

void CreateGuild::onNo(engine::Ref*) {
    PopupSupport::playButtonSound();
    removeFromParentAndCleanup(true);
}

void CreateGuild::onYes(engine::Ref*) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    const std::string name = m_nameBox ? m_nameBox->getText() : "";
    const std::string word = m_wordBox ? m_wordBox->getText() : "";
    // size() counts bytes, not characters: a Chinese character takes three in UTF-8, so 24 bytes
    // hold eight of them and the 60 of the declaration hold twenty. The name is checked first, and
    // only one message is shown at a time.
    if (name.empty() || name.size() > kMaxNameBytes) {
        WebAnswer::showMessage("GuildNameError");
        return;
    }
    if (word.empty() || word.size() > kMaxWordBytes) {
        WebAnswer::showMessage("GuildWordError");
        return;
    }
    // The texts were copied into strings above, so the request does not depend on the boxes still
    // being there.
    WebRequest(WebRequest::Host::Game, kGuildService, "CreateGuild")
        .field("uid", logic->getUserId())
        .field("name", name)
        .field("word", word)
        .overlayOnRunningScene()
        .send(this, &CreateGuild::onCreateGuildResult);
    // Reached only when both texts passed; a refused one gives a message without this sound.
    PopupSupport::playButtonSound();
}

void CreateGuild::onCreateGuildResult(WebAnswer& answer) {
    int result = 0;
    // An unreadable answer, or one without a result, leaves the popup open with the typed text in
    // place.
    if (!answer.readable() || !GuildDocument::result(answer, result)) return;
    // Removing the popup from its parent may drop the last other reference to it; this one keeps
    // the object alive until the method returns.
    engine::RefPtr<CreateGuild> keep(this);
    switch (result) {
        case 0:
            // The founding has succeeded on the server even if the window is gone, so the popup
            // closes in both cases.
            if (GuildFrame* frame = m_frame.get()) {
                frame->refreshGuild();
            } else {
                engine::log("CreateGuild answered without a guild window");
            }
            removeFromParentAndCleanup(true);
            break;
        case 1:
        case -1:
            WebAnswer::showMessage("CreateGuildError");
            break;
        case 2:
            WebAnswer::showMessage("CreateGuildError2");
            break;
        case 3:
            // Too few diamonds: the popup stays under the message, and only confirming leads to
            // onDiamondNotEnough.
            MessageBox3::onSetMessage(uiText("DiamendNotEnough"), runningScene(), true,
                                      engine::CallFunc::create(this, &CreateGuild::onDiamondNotEnough), "",
                                      false);
            break;
        default:
            break;
    }
}

void CreateGuild::onDiamondNotEnough() {
    engine::RefPtr<CreateGuild> keep(this);
    // Removed before the shop is pushed, so the popup and its boxes are gone when the player comes
    // back to this scene.
    removeFromParentAndCleanup(true);
    engine::Director::getInstance()->pushScene(ShopScene::scene());
}
