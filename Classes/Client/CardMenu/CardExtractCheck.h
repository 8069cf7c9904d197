/*
 * Declares a confirmation dialog that a layout file builds and the extract page fills. After Load,
 * the caller passes costs and rewards to setCardExtractCheck and adds the dialog to the card menu,
 * where its two buttons reach onCheck and onCancel by selector name. Labels are kept in a map by
 * layout name, while the rows form a fixed array filled from the front.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/RefPtr.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"

class CardExtractCardData;
class CardExtractItem;

// The extraction's confirmation over the card menu: the gold and diamonds
// it costs and up to six rewards it may give, the items first.
class CardExtractCheck : public engine::Sprite,
                         public engine::SelectorResolver,
                         public engine::MemberAssigner,
                         public engine::NodeLoadedListener {
public:
    static constexpr int kRows = 6;
    static constexpr const char* kOpenSound = "soundeff/soundeff_0003.mp3";
    static constexpr const char* kButtonSound = "soundeff/soundeff_0001.mp3";

    static CardExtractCheck* create();
    // Registers the row class and reads the layout "CardExtractCheck".
    static CardExtractCheck* Load();

    // The items map goes from item index to count. It may be called again on the same dialog,
    // since each call sets or hides every bound row.
    void setCardExtractCheck(int diamondCost, int goldCost, const std::map<int, int>& items,
                             const std::vector<std::shared_ptr<CardExtractCardData>>& cards);
    void onCardExtractCheckClosed();

    // Counts from 1 like the layout names: getRow(1) is m_rows[0], and getRow(0) or getRow(7)
    // gives null.
    CardExtractItem* getRow(int n) const { return n >= 1 && n <= kRows ? m_rows[n - 1].get() : nullptr; }
    engine::Node* getMember(const std::string& name) const;

    void onCheck(engine::Ref* sender);
    void onCancel(engine::Ref* sender);

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

protected:
    CardExtractCheck() = default;

private:
    engine::RefPtr<engine::LabelTTF> m_labDesc;
    // Keyed by layout member name; a label the layout lacks has no entry.
    std::map<std::string, engine::RefPtr<engine::LabelBMFont>> m_labels;
    engine::RefPtr<engine::Sprite> m_sprDiamond;
    engine::RefPtr<engine::Sprite> m_sprGold;
    engine::RefPtr<CardExtractItem> m_rows[kRows];
};
