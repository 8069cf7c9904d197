#pragma once

#include <string>

#include "platform/controls/Control.h"
#include "platform/nodes/Scale9Sprite.h"

namespace engine {

class EditBoxDelegate;

// Values as the device keyboard numbers them.
enum class KeyboardReturnType { Default = 0, Done = 1, Send = 2, Search = 3, Go = 4 };
enum class EditBoxInputMode {
    Any = 0,
    EmailAddress = 1,
    Numeric = 2,
    PhoneNumber = 3,
    Url = 4,
    Decimal = 5,
    SingleLine = 6
};
enum class EditBoxInputFlag {
    Password = 0,
    Sensitive = 1,
    InitialCapsWord = 2,
    InitialCapsSentence = 3,
    InitialCapsAllCharacters = 4
};

// A one-field text entry over a nine-slice background. A tap that begins
// and ends inside an enabled, visible box opens the keyboard (editing
// begins). Headless, the keyboard is typeText(): it opens the keyboard if
// needed, replaces the text (cut to the maximum length, counted in
// characters), reports the change, then presses the return key, which ends
// editing. A disabled or hidden box takes no typing. With the password flag
// the displayed text is masked; the text itself is never logged.
class EditBox : public Control {
public:
    static EditBox* create(const Size& size, Scale9Sprite* background);
    bool init(const Size& size, Scale9Sprite* background);

    void setText(const std::string& text);
    const std::string& getText() const { return m_text; }
    // The placeholder while empty; the text, masked for passwords.
    std::string getDisplayedText() const;
    void setPlaceHolder(const std::string& text) { m_placeholder = text; }
    const std::string& getPlaceHolder() const { return m_placeholder; }
    void setPlaceholderFontColor(const Color3B& color) { m_placeholderColor = color; }
    const Color3B& getPlaceholderFontColor() const { return m_placeholderColor; }
    void setPlaceholderFont(const std::string& name, float size);
    void setFont(const std::string& name, float size);
    void setFontName(const std::string& name) { m_fontName = name; }
    const std::string& getFontName() const { return m_fontName; }
    void setFontSize(float size) { m_fontSize = size; }
    float getFontSize() const { return m_fontSize; }
    void setFontColor(const Color3B& color) { m_fontColor = color; }
    const Color3B& getFontColor() const { return m_fontColor; }
    // 0 or less: no limit.
    void setMaxLength(int length) { m_maxLength = length; }
    int getMaxLength() const { return m_maxLength; }
    void setReturnType(KeyboardReturnType type) { m_returnType = type; }
    KeyboardReturnType getReturnType() const { return m_returnType; }
    void setInputMode(EditBoxInputMode mode) { m_inputMode = mode; }
    EditBoxInputMode getInputMode() const { return m_inputMode; }
    void setInputFlag(EditBoxInputFlag flag) { m_inputFlag = flag; }
    EditBoxInputFlag getInputFlag() const { return m_inputFlag; }
    void setDelegate(EditBoxDelegate* delegate) { m_delegate = delegate; }
    Scale9Sprite* getBackground() const { return m_background; }

    bool isEditing() const { return m_editing; }
    void openKeyboard();
    void closeKeyboard();
    // False when the box takes no typing (disabled or hidden).
    bool typeText(const std::string& text);

    bool onTouchBegan(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onExit() override;

protected:
    EditBox() = default;

private:
    std::string m_text;
    std::string m_placeholder;
    Color3B m_placeholderColor{128, 128, 128};
    std::string m_fontName = "Arial";
    float m_fontSize = 20;
    std::string m_placeholderFontName = "Arial";
    float m_placeholderFontSize = 20;
    Color3B m_fontColor;
    int m_maxLength = 0;
    KeyboardReturnType m_returnType = KeyboardReturnType::Default;
    EditBoxInputMode m_inputMode = EditBoxInputMode::Any;
    EditBoxInputFlag m_inputFlag = EditBoxInputFlag::InitialCapsAllCharacters;
    EditBoxDelegate* m_delegate = nullptr;
    Scale9Sprite* m_background = nullptr;
    bool m_editing = false;
};

}  // namespace engine
