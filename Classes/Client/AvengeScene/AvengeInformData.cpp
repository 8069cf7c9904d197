/*
 * Builds an inform in two passes: the plain attributes first, then the reward text, which is XML
 * inside an attribute and needs a document of its own. Rewards are filtered by role class and
 * sorted by type into items, diamonds and crystals.
 */
#include "Client/AvengeScene/AvengeInformData.h"

#include <tinyxml.h>

#include <cstring>

#include "Client/WebAnswer.h"
#include "Model/Reward.h"
#include "Model/XmlRead.h"
#include "platform/base/Log.h"

namespace {

constexpr int kItem = 3;
constexpr int kDiamonds = 5;
constexpr int kCrystals = 8;

// The "rewards" element: the document's root, or a child of it.
const TiXmlElement* rewardsOf(const TiXmlDocument& document) {
    const TiXmlElement* root = document.RootElement();
    // A document without a root returns null here, before strcmp could read its name.
    if (!root || std::strcmp(root->Value(), "rewards") == 0) return root;
    return root->FirstChildElement("rewards");
}

}  // namespace

AvengeInformData AvengeInformData::fromXml(const TiXmlElement& inform, int roleClass) {
    AvengeInformData data;
    data.informCode = xml::textOr(&inform, "informCode");
    data.theme = xml::textOr(&inform, "theme");
    data.message = xml::textOr(&inform, "message");
    const std::string text = xml::textOr(&inform, "reward");
    if (text.empty()) return data;
    TiXmlDocument document;
    std::string error;
    // The code and texts are already filled, so the inform can still be listed and claimed, just
    // without a reward preview.
    if (!WebAnswer::parse(text, document, error)) {
        engine::log("inform %s: its rewards do not parse: %s", data.informCode.c_str(), error.c_str());
        return data;
    }
    const TiXmlElement* rewards = rewardsOf(document);
    // The elements belong to the local document, so their values are copied out before it goes
    // away.
    for (const TiXmlElement* element = rewards ? rewards->FirstChildElement() : nullptr; element;
         element = element->NextSiblingElement()) {
        Reward reward;
        reward.fromLocalXml(element);
        if (reward.m_class != 0 && reward.m_class != roleClass) continue;
        if (reward.m_type == kItem) {
            data.items.push_back({reward.m_id, reward.m_value});
        } else if (reward.m_type == kDiamonds) {
            // Assigned, not summed: diamond rewards of 10 and then 20 leave 20, while items are
            // appended in order.
            data.diamonds = reward.m_value;
        } else if (reward.m_type == kCrystals) {
            data.crystals = reward.m_value;
        }
    }
    return data;
}
