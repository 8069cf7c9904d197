#pragma once

#include <string>

#include "platform/base/RefPtr.h"
#include "platform/base/WeakRef.h"
#include "platform/controls/ControlButton.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelTTF.h"
#include "platform/touch/Touchable.h"

class MainScene;

// The hub's difficulty chooser: normal always, hard once normal scene 2 is
// finished to its tenth level, elite once normal scene 3 is. A choice sets
// the client logic's current difficulty, refreshes the hub and closes the
// chooser; nothing below it takes a touch while it is up.
class DiffcultyChose : public engine::Touchable<engine::Sprite>,
                       public engine::MemberAssigner,
                       public engine::SelectorResolver,
                       public engine::NodeLoadedListener {
public:
    static constexpr int kTouchPriority = 1;
    static constexpr int kButtonPriority = 0;
    // Scene x 100 + level of the normal progress that opens each.
    static constexpr int kHardOpens = 210;
    static constexpr int kElitOpens = 310;
    static constexpr const char* kChoiceSound = "soundeff/soundeff_0002.mp3";

    static DiffcultyChose* create();
    // Reads the layout "DiffcultChose"; the hub adds and centres it.
    static DiffcultyChose* Load();

    // Enables hard and elite by the normal progress.
    void updateButton();
    void onChangeDifficulty(int difficulty);

    // The hub that opened the chooser, refreshed and told to close it.
    void setOwner(MainScene* hub);
    MainScene* getOwner() const;

    void onClose(engine::Ref* sender);
    void onNormal(engine::Ref* sender);
    void onHard(engine::Ref* sender);
    void onElit(engine::Ref* sender);

    engine::ControlButton* getCloseButton() const { return m_btnClose.get(); }
    engine::ControlButton* getNormalButton() const { return m_btnNormal.get(); }
    engine::ControlButton* getHardButton() const { return m_btnHard.get(); }
    engine::ControlButton* getElitButton() const { return m_btnElit.get(); }
    engine::LabelTTF* getTitle() const { return m_labDifficultChose1.get(); }
    engine::LabelTTF* getHint() const { return m_labDifficultChose2.get(); }

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    bool onTouchBegan(engine::Touch* touch) override;

protected:
    DiffcultyChose() = default;

private:
    // The hub removes the chooser and forgets it.
    void closeByHub();

    engine::RefPtr<engine::ControlButton> m_btnClose;
    engine::RefPtr<engine::ControlButton> m_btnNormal;
    engine::RefPtr<engine::ControlButton> m_btnHard;
    engine::RefPtr<engine::ControlButton> m_btnElit;
    engine::RefPtr<engine::LabelTTF> m_labDifficultChose1;
    engine::RefPtr<engine::LabelTTF> m_labDifficultChose2;
    engine::WeakRef<MainScene> m_owner;
};
