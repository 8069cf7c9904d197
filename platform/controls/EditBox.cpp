/*
 * Holds the text and editing state of an entry field and reports changes to an optional delegate.
 * A tap just opens an editing session, while typeText() runs a whole one in the order begin, text
 * changed, end, return. openKeyboard() and closeKeyboard() ignore calls that would not change
 * m_editing, so neither notice repeats within a session.
 */
#include "platform/controls/EditBox.h"

#include "platform/controls/EditBoxDelegate.h"
#include "platform/text/TextMetric.h"

namespace engine {

EditBox* EditBox::create(const Size& size, Scale9Sprite* background) {
    return engine::create<EditBox>(size, background);
}

bool EditBox::init(const Size& size, Scale9Sprite* background) {
    Control::init();
    setCascadeOpacityEnabled(true);
    setContentSize(size);
    m_background = background;
    if (m_background) {
        m_background->setPreferredSize(size);
        m_background->setPosition(Point(size.width / 2, size.height / 2));
        addChild(m_background);
    }
    return true;
}

void EditBox::setText(const std::string& text) {
    // The limit is applied here, not in setMaxLength(): lowering it leaves stored text uncut until
    // the next setText().
    m_text = m_maxLength > 0 ? TextMetric::truncate(text, static_cast<size_t>(m_maxLength)) : text;
}

std::string EditBox::getDisplayedText() const {
    if (m_text.empty()) return m_placeholder;
    // One star per code point, not per byte: "né" shows two.
    if (m_inputFlag == EditBoxInputFlag::Password)
        return std::string(TextMetric::codePointCount(m_text), '*');
    return m_text;
}

void EditBox::setPlaceholderFont(const std::string& name, float size) {
    m_placeholderFontName = name;
    m_placeholderFontSize = size;
}

void EditBox::setFont(const std::string& name, float size) {
    m_fontName = name;
    m_fontSize = size;
}

void EditBox::openKeyboard() {
    if (m_editing || !acceptsTouches()) return;
    // Set before the delegate runs, so a nested openKeyboard() returns at once.
    m_editing = true;
    if (m_delegate) m_delegate->editBoxEditingDidBegin(this);
}

void EditBox::closeKeyboard() {
    if (!m_editing) return;
    m_editing = false;
    if (m_delegate) m_delegate->editBoxEditingDidEnd(this);
}

bool EditBox::typeText(const std::string& text) {
    if (!acceptsTouches()) return false;
    // A delegate may release the box during one of these notices.
    RefPtr<EditBox> self(this);
    openKeyboard();
    setText(text);
    if (m_delegate) m_delegate->editBoxTextChanged(this, m_text);
    closeKeyboard();
    if (m_delegate) m_delegate->editBoxReturn(this);
    return true;
}

bool EditBox::onTouchBegan(Touch* touch) {
    return acceptsTouches() && isTouchInside(touch);
}

void EditBox::onTouchEnded(Touch* touch) {
    if (acceptsTouches() && isTouchInside(touch)) openKeyboard();
}

void EditBox::onExit() {
    // Ends an open session, notifying the delegate, before the control leaves the scene.
    closeKeyboard();
    Control::onExit();
}

}  // namespace engine
