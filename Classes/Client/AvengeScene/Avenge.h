#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/RefPtr.h"
#include "platform/controls/ControlButton.h"
#include "platform/controls/ScrollView.h"
#include "platform/layout/LayerLoader.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/nodes/Layer.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"

class AvengeCheck;
class AvengeView;
class TiXmlElement;
class WebAnswer;
struct AvengeData;
struct AvengeInformData;

namespace engine {
class Scene;
}

// The PvP records screen, from the layout "Avenge": the PvP battles the
// player took part in (first tab), with revenge on a player who attacked
// the player's stored team or card training and won, and the informs the
// game server holds for the player (second tab, a red dot on its button
// while there are any), each opened in a detail popup and claimed there.
// A revenge battle is fought in-process against the opponent's stored
// team; the result view then goes on to the PvP ranking screen.
class Avenge : public engine::Layer,
               public engine::MemberAssigner,
               public engine::SelectorResolver,
               public engine::NodeLoadedListener {
public:
    static constexpr int kRecordsTab = 1;
    static constexpr int kInformsTab = 2;
    static constexpr int kInformDot = 1;
    static constexpr const char* kDotPicture = "Icon/n_hongdian.png";
    static constexpr float kDotX = 80;
    static constexpr float kDotY = 20;
    static constexpr float kDotScaleX = 0.46f;
    static constexpr float kDotScaleY = 0.77f;
    static constexpr const char* kTabSound = "soundeff/soundeff_0003.mp3";
    static constexpr const char* kButtonSound = "soundeff/soundeff_0001.mp3";

    static Avenge* create();
    // Registers the screen's classes and the item tile and reads the
    // layout "Avenge".
    static Avenge* Load();
    // A new scene whose first child is the screen, for pushing.
    static engine::Scene* scene();

    void getPvPRecord();
    // Tab 1 the records, 2 the informs; any other only plays the sound and
    // refreshes the dot.
    void setAvenge(int tab);
    // Revenge on the opponent of a lost challenge, and the loot back after
    // a loot of the player's card training.
    void onAvengeMode2(const std::string& uid);
    void onAvengeMode3(const std::string& uid);
    // A red dot with the tag on the node, replacing the dots of that tag.
    void createAttention(engine::Node* node, int tag);
    void clearAttention(int tag);
    // A claimed inform leaves the list, and the informs tab shows again.
    void removeInforms(const std::string& informCode);

    void getPvPRecordResult(WebAnswer& answer);
    void onAvengeMode2Result(WebAnswer& answer);
    void onAvengeMode3Result(WebAnswer& answer);

    const std::vector<std::shared_ptr<AvengeData>>& getRecords() const { return m_records; }
    const std::vector<std::shared_ptr<AvengeInformData>>& getInforms() const { return m_informs; }
    // The dots made and not yet removed.
    const std::vector<engine::RefPtr<engine::Sprite>>& getDots() const { return m_dots; }
    AvengeCheck* getAvengeCheck() const { return m_avengeCheck.get(); }
    AvengeView* getAvengeView() const;
    engine::ScrollView* getScrollView() const { return m_avengeView.get(); }
    engine::ControlButton* getRecordsButton() const { return m_btnAvengeView.get(); }
    engine::ControlButton* getInformsButton() const { return m_btnInformView.get(); }
    engine::ControlButton* getCloseButton() const { return m_btnClose.get(); }
    engine::LabelBMFont* getTitle() const { return m_lbbmTitle.get(); }
    engine::LabelBMFont* getRecordsCaption() const { return m_lbbmAvengeView.get(); }
    engine::LabelBMFont* getInformsCaption() const { return m_lbbmInformView.get(); }

    bool init() override;
    void onExit() override;
    void keyBackClicked() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    void onClose(engine::Ref* sender);
    void onAvengeView(engine::Ref* sender);
    void onInformView(engine::Ref* sender);

protected:
    Avenge() = default;

private:
    // The battle against the stored team in the answer's "Table"; false
    // when the answer names none.
    bool startRevenge(WebAnswer& answer);
    void showLootHint(const TiXmlElement* root, int result);

    engine::RefPtr<engine::LabelBMFont> m_lbbmTitle;
    engine::RefPtr<engine::ScrollView> m_avengeView;
    engine::RefPtr<engine::LabelBMFont> m_lbbmAvengeView;
    engine::RefPtr<engine::LabelBMFont> m_lbbmInformView;
    engine::RefPtr<engine::ControlButton> m_btnAvengeView;
    engine::RefPtr<engine::ControlButton> m_btnInformView;
    engine::RefPtr<AvengeCheck> m_avengeCheck;
    // Kept for the tests' taps.
    engine::RefPtr<engine::ControlButton> m_btnClose;

    std::vector<std::shared_ptr<AvengeData>> m_records;
    std::vector<std::shared_ptr<AvengeInformData>> m_informs;
    std::vector<engine::RefPtr<engine::Sprite>> m_dots;
    // Set once a revenge battle's events are sent: the battle replaces the
    // screen a few frames later, and a second tap must not start another.
    bool m_battleSent = false;
};

// Registered under "Avenge" by Load().
class AvengeLoader : public engine::NodeLoaderFor<Avenge, engine::LayerLoader> {
public:
    static AvengeLoader* loader() { return engine::create<AvengeLoader>(); }
};
