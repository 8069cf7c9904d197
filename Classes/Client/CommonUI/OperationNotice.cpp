/*
 * Turns a notice document into a column of coloured labels inside a scroll area. The layout has to
 * be loaded first, since onNodeLoaded creates the scroll area that SetNotice fills. SetNotice
 * passes each text element through ReadXmlFont and ReSizeTTF, stacks the labels under one node,
 * then swaps that node for the previous notice's. Visibility follows m_closed, which a screen may
 * set before or after the notice arrives.
 */
#include "Client/CommonUI/OperationNotice.h"

#include <tinyxml.h>

#include <algorithm>

#include "Client/ClientLogic.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Model/GameRes.h"
#include "Model/XmlRead.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"

namespace {

constexpr const char* kSource = "Classes/Client/CommonUI/OperationNotice";

// A missing attribute counts as 255, so an element without colours comes out white. Values outside
// a byte are clamped before the cast, which would otherwise wrap them: 300 gives 255, not 44.
std::uint8_t channel(const TiXmlElement* element, const char* name) {
    return static_cast<std::uint8_t>(std::clamp(xml::intOr(element, name, 255), 0, 255));
}

}  // namespace

OperationNotice* OperationNotice::create() {
    return engine::create<OperationNotice>();
}

OperationNotice* OperationNotice::Load() {
    return engine::LayoutReader::read<OperationNotice>("OperationNotice");
}

bool OperationNotice::init() {
    if (!Sprite::init()) return false;
    setTouchPriority(kTouchPriority);
    return true;
}

void OperationNotice::SetNotice(TiXmlDocument& doc, std::string title) {
    PopupSupport::playOpenSound();
    // An empty title keeps the text already shown, at first the default from onNodeLoaded.
    if (!title.empty() && m_lbmTheme) m_lbmTheme->setString(title);
    TiXmlElement* root = doc.RootElement();
    TiXmlElement* first = root ? root->FirstChildElement("Notice") : nullptr;
    if (!first || !m_scroll) return;

    engine::Node* paragraphs = engine::Node::create();
    int y = 0;
    auto place = [&](const TiXmlElement* element) {
        engine::LabelTTF* label = ReadXmlFont(element);
        ReSizeTTF(label);
        label->setPosition(0, static_cast<float>(-y));
        paragraphs->addChild(label);
        // y is the depth used so far, and labels hang from their top-left corner: heights of 30
        // and 45 put the first at 0 and the second at -30, and leave a total of 75.
        y = static_cast<int>(static_cast<float>(y) + label->getContentSize().height);
    };
    // Only the first block is looked up by name; the siblings after it are read whatever they are
    // called. In each block the title precedes its files.
    for (const TiXmlElement* block = first; block; block = block->NextSiblingElement()) {
        if (const TiXmlElement* heading = block->FirstChildElement("Title")) place(heading);
        for (const TiXmlElement* file = block->FirstChildElement("File"); file;
             file = file->NextSiblingElement("File")) {
            place(file);
        }
    }

    // The paragraphs hang from the top of the area's content: they sit in
    // the area's container at the content's height, and the offset shows
    // the top first.
    if (m_paragraphs) m_paragraphs->removeFromParentAndCleanup(true);
    m_paragraphs = paragraphs;
    float height = static_cast<float>(y);
    // A short notice shrinks the view and the top edge stays put: 75 high gives a view of 75 at
    // 220 - 75 = 145, while 500 high gives a view of 330 at -110 and scrolls.
    float visible = std::min(height, kMaxHeight);
    m_scroll->setViewSize(engine::Size(kWidth, visible));
    m_scroll->setContentSize(engine::Size(kWidth, height));
    m_scroll->setPosition(kAreaLeft, kAreaTop - visible);
    m_scroll->getContainer()->addChild(paragraphs);
    paragraphs->setPosition(0, height);
    m_scroll->setContentOffset(engine::Point(0, m_scroll->minContainerOffset().y), false);

    if (std::shared_ptr<ClientLogic> logic = DC()) logic->setNoticeShown(true);
    // Applies the stored choice again, so a notice arriving after the screen closed the popup
    // stays hidden.
    setNoticeClose(m_closed);
}

engine::LabelTTF* OperationNotice::ReadXmlFont(const TiXmlElement* element) {
    const char* text = element->GetText();
    float size = static_cast<float>(xml::intOr(element, "Size", static_cast<int>(kDefaultFontSize)));
    // GetText returns null for an element without text, which must not reach a string parameter.
    engine::LabelTTF* label = engine::LabelTTF::create(text ? text : "", kFont, size);
    label->setColor(
        engine::Color3B{channel(element, "colorR"), channel(element, "colorG"), channel(element, "colorB")});
    return label;
}

void OperationNotice::ReSizeTTF(engine::LabelTTF* label) {
    label->setHorizontalAlignment(engine::TextAlignment::Left);
    label->setVerticalAlignment(engine::VerticalTextAlignment::Top);
    const engine::Size& line = label->getContentSize();
    int width = static_cast<int>(line.width);
    int height = static_cast<int>(line.height);
    int wrapWidth = static_cast<int>(kWidth);
    // Adds the text's area spread over the width to one line's height: 500 by 28 gives 28 + 14000
    // / 330 = 28 + 42 = 70. The label must still be unwrapped here, as ReadXmlFont leaves it, or
    // the measured size would already include wrapping.
    label->setDimensions(engine::Size(kWidth, static_cast<float>(height + width * height / wrapWidth)));
    label->setAnchorPoint(engine::Point(0, 1));
}

void OperationNotice::setNoticeClose(bool closed) {
    m_closed = closed;
    setVisible(!closed);
}

void OperationNotice::onNoticeOk(engine::Ref*) {
    PopupSupport::playButtonSound();
    // Only hides: m_closed keeps its value, so the next SetNotice shows the popup again unless the
    // screen has closed it.
    setVisible(false);
}

bool OperationNotice::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnNoticeOk", m_btnNoticeOk);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMBtnNoticeOk", m_labBMBtnNoticeOk);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmTheme", m_lbmTheme);
    return false;
}

engine::Selector<engine::Ref*> OperationNotice::resolveControlSelector(engine::Ref*,
                                                                       const std::string& selectorName) {
    if (selectorName == "onNoticeOk") return engine::selector(this, &OperationNotice::onNoticeOk);
    return {};
}

void OperationNotice::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    if (m_labBMBtnNoticeOk) m_labBMBtnNoticeOk->setString(GameRes::resGetUIMessage("OperationNotice1", true));
    if (m_lbmTheme) m_lbmTheme->setString(GameRes::resGetUIMessage("OperationNotice2", true));
    m_scroll = engine::ScrollView::create(engine::Size(kWidth, kMaxHeight));
    m_scroll->setDirection(engine::ScrollViewDirection::Vertical);
    m_scroll->setAnchorPoint(engine::Point(0.5f, 1));
    m_scroll->setTouchPriority(kControlPriority);
    addChild(m_scroll.get());
    if (m_btnNoticeOk) m_btnNoticeOk->setTouchPriority(kControlPriority);
}

bool OperationNotice::onTouchBegan(engine::Touch*) {
    // A hidden popup lets touches through to what lies beneath.
    return isVisible();
}
