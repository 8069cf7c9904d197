#pragma once

#include <string>

#include "platform/base/RefPtr.h"
#include "platform/controls/EditBox.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"

class WebAnswer;

// The account recall popup: the player types the recall code of an account
// (the code the update box shows on the other device) and binds this device
// to it; the device login then yields that account. The code field lies on
// the running scene over the popup and leaves with it.
class DataRecall : public engine::Sprite,
                   public engine::MemberAssigner,
                   public engine::SelectorResolver,
                   public engine::NodeLoadedListener {
public:
    static constexpr const char* kButtonSound = "soundeff/soundeff_0001.mp3";
    static constexpr const char* kFieldFrame = "shurukuang.png";
    static constexpr const char* kFieldFont = "SimHei";
    static constexpr float kFieldFontSize = 22;
    static constexpr float kFieldWidth = 210;
    static constexpr float kFieldHeight = 46;
    static constexpr int kFieldZOrder = 10;
    static constexpr int kFieldPriority = 0;

    static DataRecall* create();
    // Registers the popup's class and reads it.
    static DataRecall* Load();

    // Binds the device to the typed code.
    void onDataRecall(engine::Ref* sender);
    void onBack(engine::Ref* sender);

    engine::EditBox* getCodeField() const { return m_field.get(); }
    engine::LabelBMFont* getTitle() const { return m_labTitle.get(); }
    engine::LabelBMFont* getCodeCaption() const { return m_labDataCode.get(); }
    engine::LabelTTF* getFieldPlace() const { return m_labDataText.get(); }
    engine::LabelTTF* getHint() const { return m_labDataRecall2.get(); }
    engine::LabelBMFont* getConfirmCaption() const { return m_labBMBtnOnPresent.get(); }

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    void onExit() override;
    ~DataRecall() override;

protected:
    DataRecall() = default;

private:
    void onDataRecallResult(WebAnswer& answer);
    // "DataRecallError1" beside the popup.
    void showError();
    void addCodeField();
    void removeCodeField();

    engine::RefPtr<engine::LabelBMFont> m_labTitle;
    engine::RefPtr<engine::LabelBMFont> m_labDataCode;
    engine::RefPtr<engine::LabelTTF> m_labDataText;
    engine::RefPtr<engine::LabelTTF> m_labDataRecall2;
    engine::RefPtr<engine::LabelBMFont> m_labBMBtnOnPresent;
    engine::RefPtr<engine::EditBox> m_field;
};
