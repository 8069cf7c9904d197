/*
 * Brings up the hub for a level 10 player at a fixed time, opens the records screen from it and
 * reads back the rows and dots shown there. The other half builds server answers: reward() makes
 * the entries that inform() wraps, and recordsAnswer() packs records and informs into the document
 * that answerRecords() sets. An answer has to be set before openRecords(), because the request
 * goes out when the screen opens. The row and dot readers return empty lists while the screen is
 * closed.
 */
#include "AvengeTest.h"

#include "Battle/Role.h"
#include "Client/AvengeScene/AvengeInformItem.h"
#include "Client/AvengeScene/AvengeItem.h"
#include "Client/AvengeScene/AvengeView.h"
#include "Client/WebClientTest.h"
#include "platform/base/Clock.h"
#include "platform/controls/ControlButton.h"

using namespace engine;

namespace {

// Text as it stands inside an XML element or a double-quoted attribute.
std::string escaped(const std::string& text) {
    std::string out;
    // Works character by character on the input, so an ampersand it has written itself is not
    // escaped again: "<" gives "&lt;" and not "&amp;lt;".
    for (char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

void AvengeTest::SetUp() {
    HubTest::SetUp();
    // Clock, role and record answer are set before the hub is shown, so nothing on it is built
    // from other values.
    Clock::set(kNow);
    m_role->m_party = 1;
    m_role->m_level = 10;
    answer("getPvPRecord", "getPvPRecord.xml");
    showHub();
    answerPolls();
    // Drops the sounds and calls made on the way to the hub, so that a test sees its own alone.
    takeEffects();
    takeCalls();
}

void AvengeTest::TearDown() {
    Clock::reset();
    HubTest::TearDown();
}

Avenge* AvengeTest::openRecords() {
    tapButton("btnAvenge");
    frames(2);
    // The sounds of opening are dropped too. A test that checks effects after this call starts
    // from an empty list.
    takeEffects();
    return screen();
}

// The pointers belong to the view and are not kept alive here. Changing tabs rebuilds the rows, so
// the list must be fetched again after that.
std::vector<AvengeItem*> AvengeTest::recordRows() const {
    std::vector<AvengeItem*> rows;
    if (Avenge* shown = screen())
        for (const auto& row : shown->getAvengeView()->getRecordRows()) rows.push_back(row.get());
    return rows;
}

std::vector<AvengeInformItem*> AvengeTest::informRows() const {
    std::vector<AvengeInformItem*> rows;
    if (Avenge* shown = screen())
        for (const auto& row : shown->getAvengeView()->getInformRows()) rows.push_back(row.get());
    return rows;
}

std::vector<Sprite*> AvengeTest::informDots() const {
    Avenge* shown = screen();
    return shown ? dotsOn(shown->getInformsButton(), Avenge::kInformDot) : std::vector<Sprite*>();
}

// Both lists travel as escaped text inside the result, not as child elements, and the client
// parses them a second time. A reward list is therefore escaped twice, once in inform() and once
// here: its "<" arrives as "&amp;lt;".
std::string AvengeTest::recordsAnswer(const std::vector<std::string>& records,
                                      const std::vector<std::string>& informs) {
    std::string recordDoc = "<PvPRecords>";
    for (const std::string& record : records) recordDoc += record;
    recordDoc += "</PvPRecords>";
    std::string informDoc = "<Informs>";
    for (const std::string& entry : informs) informDoc += entry;
    informDoc += "</Informs>";
    return "<PvPRecordResult><result>1</result><pvpRecords>" + escaped(recordDoc) + "</pvpRecords><informs>" +
           escaped(informDoc) + "</informs></PvPRecordResult>";
}

void AvengeTest::answerRecords(const std::vector<std::string>& records,
                               const std::vector<std::string>& informs) {
    m_backend->setAnswer(url("getPvPRecord"), recordsAnswer(records, informs));
}

// The rewards form a document of their own inside an attribute, so they are escaped as a whole.
// Code and theme go in as given and must hold no markup characters.
std::string AvengeTest::inform(const std::string& code, const std::string& theme,
                               const std::vector<std::string>& rewards) {
    std::string doc = "<rewards>";
    for (const std::string& entry : rewards) doc += entry;
    doc += "</rewards>";
    return "<Inform informCode=\"" + code + "\" theme=\"" + theme + "\" message=\"text of " + code +
           "\" reward=\"" + escaped(doc) + "\"/>";
}

std::string AvengeTest::reward(int type, int id, int value, int cls) {
    return "<Reward RewardType=\"" + std::to_string(type) + "\" RewardId=\"" + std::to_string(id) +
           "\" RewardValue=\"" + std::to_string(value) + "\" RewardClass=\"" + std::to_string(cls) + "\"/>";
}

std::string AvengeTest::field(const std::string& body, const std::string& name) {
    const std::string key = name + "=";
    size_t start = 0;
    while (start < body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        // The name is compared at the start of a field alone, so "uid" in "sender_uid=1&uid=2"
        // finds 2 and not 1. A missing field and an empty one both give an empty string.
        if (body.compare(start, key.size(), key) == 0)
            return body.substr(start + key.size(), end - start - key.size());
        start = end + 1;
    }
    return "";
}
