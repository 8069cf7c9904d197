// The request path as a screen uses it: addresses, bodies, the busy overlay
// each request holds, the target kept for its answer, and the readers.
#include <climits>

#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/Transferring.h"
#include "Client/WebRequest.h"
#include "Client/WebSettings.h"
#include "Model/Events/Events.h"
#include "WebClientTest.h"
#include "platform/director/Director.h"
#include "platform/nodes/Layer.h"
#include "platform/nodes/Scene.h"

namespace {

using Host = WebRequest::Host;

// A screen with one answer handler; it counts its answers and its own end.
class AnswerScreen : public engine::Layer {
public:
    static AnswerScreen* create() { return engine::create<AnswerScreen>(); }
    // The results are stored before react runs, so a reaction that reads the counter already sees
    // this answer included.
    void evolveCardResult(WebAnswer& answer) {
        ++answers;
        failed = answer.failed();
        text = answer.rootText();
        if (react) react(answer);
    }
    ~AnswerScreen() override {
        // The flag belongs to the test and has to outlive the screen, because it is written during
        // destruction.
        if (ended) *ended = true;
    }

    int answers = 0;
    bool failed = false;
    std::string text;
    std::function<void(WebAnswer&)> react;
    bool* ended = nullptr;
};

std::string deepNesting() {
    std::string deep;
    // A thousand opening tags and no closing one, so the text is both too deep and unfinished; the
    // test that uses it expects the depth to be reported.
    for (int i = 0; i < 1000; ++i) deep += "<a>";
    return deep;
}

class WebRequestTest : public WebClientTest {
public:
    // The scene and m_screen each hold the screen, so a test can take it off the scene and still
    // use it through the fixture.
    WebRequestTest() {
        m_screen = AnswerScreen::create();
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(m_screen.get());
        engine::Director::getInstance()->replaceScene(scene);
        frames(1);
        // Requests sent up to here belong to the launch. Counting them makes sentAt(0) the first
        // request of the test itself, whatever number the launch sent.
        m_first = web().sent().size();
    }

    WebRequest cardRequest() const { return WebRequest(Host::Game, "CardService.asmx", "evolveCard"); }
    const engine::ScriptedHttpBackend::Sent& sentAt(size_t n) { return web().sent()[m_first + n]; }

    engine::RefPtr<AnswerScreen> m_screen;
    size_t m_first = 0;
};

TEST_F(WebRequestTest, RequestsAreAddressedByHostServiceAndMethod) {
    // The entry host here carries a port, which has to appear unchanged in the address. For the
    // entry host the service's name without its extension is also a folder in the path; for the
    // game host it is not.
    WebSettings::setEntryHost("entry.test:8081");
    const struct {
        Host host;
        const char* service;
        const char* method;
        const char* url;
        bool post;
    } cases[] = {
        {Host::Entry, "velmora_entrance.asmx", "getServerData",
         "http://entry.test:8081/velmora_entrance/velmora_entrance.asmx/getServerData", true},
        {Host::Game, "velmora.asmx", "getUserData", "http://game.test/velmora.asmx/getUserData", true},
        {Host::Game, "itemservice.asmx", "PurchaseItemGooglePlay2",
         "http://game.test/itemservice.asmx/PurchaseItemGooglePlay2", true},
        {Host::Game, "velmora.asmx", "getDataCheck", "http://game.test/velmora.asmx/getDataCheck", false},
        {Host::Game, "velmora.asmx", "getTimeZone", "http://game.test/velmora.asmx/getTimeZone", false},
        {Host::Game, "velmora.asmx", "testTherd", "http://game.test/velmora.asmx/testTherd", false},
        {Host::Game, "velmora.asmx", "GetActSceneNotice", "http://game.test/velmora.asmx/GetActSceneNotice",
         false},
        {Host::Game, "velmora.asmx", "GetSpireNotice", "http://game.test/velmora.asmx/GetSpireNotice", false},
        {Host::Game, "velmora.asmx", "GetPvPNotice", "http://game.test/velmora.asmx/GetPvPNotice", false},
        {Host::Game, "velmora.asmx", "GetGBNotice", "http://game.test/velmora.asmx/GetGBNotice", false},
        {Host::Game, "velmora.asmx", "GetOperationNotice", "http://game.test/velmora.asmx/GetOperationNotice",
         false},
        {Host::Game, "guildService.asmx", "getGuildBattleBoard",
         "http://game.test/guildService.asmx/getGuildBattleBoard", false},
        {Host::Game, "guildService.asmx", "getGuildBattleState",
         "http://game.test/guildService.asmx/getGuildBattleState", false},
    };
    for (const auto& c : cases) {
        // Each row gives a field, so the empty body expected of a GET shows that the field is left
        // out, not that there was none to send. These requests have no target and no overlay.
        WebRequest(c.host, c.service, c.method).field("uid", "1").send();
        const auto& sent = web().sent().back();
        EXPECT_EQ(sent.url, c.url);
        EXPECT_EQ(sent.post, c.post) << c.method;
        EXPECT_EQ(sent.body, c.post ? "uid=1" : "") << c.method << ": GET has no body";
    }
    WebRequest::dataFile("levels.xml").send();
    EXPECT_EQ(web().sent().back().url, "http://game.test/data/levels.xml");
    EXPECT_FALSE(web().sent().back().post);
}

TEST_F(WebRequestTest, BodyIsTheFieldsInTheirOrderEachFormEncoded) {
    cardRequest()
        .field("uid", "10001")
        .field("name", "a&uid=x =%\xC3\xA9")
        .field("chat", "1+1 ~ok_.-")
        .field("empty", "")
        .field("slot", -12)
        .field("we ird=", "v")
        .send();
    // A space becomes a plus, so a real plus has to become %2B: "1+1 ~ok_.-" is sent as
    // "1%2B1+~ok_.-". The ampersand and equals sign inside the name are escaped too, which keeps
    // "&uid=x" from reading as a second uid field. The two UTF-8 bytes of the accented letter are
    // escaped one by one, and field names get the same treatment as values.
    EXPECT_EQ(sentAt(0).body,
              "uid=10001&name=a%26uid%3Dx+%3D%25%C3%A9&chat=1%2B1+~ok_.-&empty=&slot=-12&we+ird%3D=v");
    cardRequest().send();
    EXPECT_EQ(sentAt(1).body, "") << "a POST without fields sends an empty body";
    EXPECT_TRUE(sentAt(1).post);
}

// Both answers are held so that two requests are pending at once. The second overlay takes the
// place of the first, and its ticket is the current one. An answer that closed whatever overlay is
// open, without comparing tickets, would fail at the first release.
TEST_F(WebRequestTest, EachAnswerClosesOnlyTheOverlayItsRequestOpened) {
    web().holdAnswers(true);
    web().addAnswer(gameUrl("evolveCard", "CardService.asmx"), "<int>1</int>");
    int first = cardRequest().overlay(m_screen.get()).send(m_screen.get(), &AnswerScreen::evolveCardResult);
    int second = cardRequest().overlay(m_screen.get()).send(m_screen.get(), &AnswerScreen::evolveCardResult);
    ASSERT_NE(first, Transferring::kNoTicket);
    ASSERT_NE(second, first);
    EXPECT_EQ(Transferring::getTransferring()->getTicket(), second);

    // The back end counts from the launch's first request, so m_first is the older of the two held
    // here.
    web().release(m_first);
    frames(1);
    EXPECT_EQ(m_screen->answers, 1);
    EXPECT_TRUE(overlayOpen()) << "the older answer leaves the newer overlay";
    web().release(m_first + 1);
    frames(1);
    EXPECT_FALSE(overlayOpen());
    // Both answers succeeded, so closing the overlay must not have opened a message box.
    EXPECT_TRUE(boxTexts().empty());
}

// A failure still reaches the handler, with failed() true, and then the overlay is closed as
// failed, which opens a box. The event given to overlay() is kept until the box is confirmed, and
// only then raised on the local bus.
TEST_F(WebRequestTest, AFailedAnswerClosesItsOverlayAsFailedAndItsBoxRetriesOnce) {
    web().addFailure(gameUrl("evolveCard", "CardService.asmx"), "connection refused");
    auto retry = EV_LoginFailed::create();
    retry->kind = 1;
    retry->text = "90017";
    cardRequest().overlay(m_screen.get(), retry).send(m_screen.get(), &AnswerScreen::evolveCardResult);
    // Recording starts before the frame that delivers the failure, so an event raised too early,
    // before the box is confirmed, would show up as an extra entry.
    recordLocal({EV_LoginFailed::s_eventId});
    frames(1);

    EXPECT_EQ(m_screen->answers, 1);
    EXPECT_TRUE(m_screen->failed);
    EXPECT_FALSE(overlayOpen());
    ASSERT_EQ(boxTexts(), (std::vector<std::string>{GameRes::resGetUIMessage("TransferringError1", true)}));
    EXPECT_TRUE(linesInOrder({"response code: 0", "response failed", "error buffer: connection refused"}));
    boxes()[0]->onMessageOk();
    // Exactly one entry is expected, carrying the kind and text set on the event above.
    EXPECT_EQ(m_heard, (std::vector<Heard>{{EV_LoginFailed::s_eventId, 1, "90017"}}));
    EXPECT_TRUE(boxes().empty());
}

// The request fails on purpose: had it closed the screen's overlay as failed, a box would be open
// as well. The overlay has to keep the ticket it got when the screen opened it.
TEST_F(WebRequestTest, ARequestWithoutAnOverlayClosesNoOther) {
    web().addFailure(gameUrl("evolveCard", "CardService.asmx"), "refused");
    int screens = Transferring::onTransferring(m_screen.get(), true, nullptr);
    cardRequest().send(m_screen.get(), &AnswerScreen::evolveCardResult);
    frames(1);
    EXPECT_TRUE(overlayOpen());
    EXPECT_EQ(Transferring::getTransferring()->getTicket(), screens);
    EXPECT_TRUE(boxes().empty());
}

// The handler's choice comes first; an overlay it neither keeps nor closes is closed as done after
// it returns. In the last row the first close wins, so the later close as failed opens no box.
TEST_F(WebRequestTest, TheHandlerDecidesWhatBecomesOfItsOverlay) {
    const struct {
        const char* name;
        std::function<void(WebAnswer&)> react;
        bool open;
        size_t boxes;
    } cases[] = {
        {"left alone: closed as done", nullptr, false, 0},
        {"kept for a later answer", [](WebAnswer& a) { a.keepOverlay(); }, true, 0},
        {"closed as failed", [](WebAnswer& a) { a.closeOverlay(false); }, false, 1},
        {"closed twice: once",
         [](WebAnswer& a) {
             a.closeOverlay(true);
             a.closeOverlay(false);
         },
         false, 0},
    };
    web().addAnswer(gameUrl("evolveCard", "CardService.asmx"), "<int>1</int>");
    for (const auto& c : cases) {
        // Rows share one screen and one scene. The kept overlay and the box of the failed row
        // would otherwise still be open and be counted in the next row.
        Transferring::reset();
        for (MessageBox2* box : boxes()) box->removeFromParentAndCleanup(true);
        m_screen->react = c.react;
        cardRequest().overlay(m_screen.get()).send(m_screen.get(), &AnswerScreen::evolveCardResult);
        frames(1);
        EXPECT_EQ(overlayOpen(), c.open) << c.name;
        EXPECT_EQ(boxes().size(), c.boxes) << c.name;
    }
}

TEST_F(WebRequestTest, AnOverlayTheScreenOpenedIsClosedByTheAnswerHoldingItsTicket) {
    web().addAnswer(gameUrl("evolveCard", "CardService.asmx"), "<int>1</int>");
    int ticket = Transferring::onTransferring(m_screen.get(), true, nullptr);
    // Given a ticket, send() returns that same ticket, and the answer closes the overlay it stands
    // for.
    EXPECT_EQ(cardRequest().ticket(ticket).send(m_screen.get(), &AnswerScreen::evolveCardResult), ticket);
    frames(1);
    EXPECT_FALSE(overlayOpen());
}

TEST_F(WebRequestTest, TheScreenLivesUntilItsAnswerHasRun) {
    web().holdAnswers(true);
    web().addAnswer(gameUrl("evolveCard", "CardService.asmx"), "<int>7</int>");
    bool ended = false;
    m_screen->ended = &ended;
    // A raw pointer, so that the test itself does not keep the screen alive. It may be used only
    // until the answer is released.
    AnswerScreen* screen = m_screen.get();
    cardRequest().send(screen, &AnswerScreen::evolveCardResult);
    // This drops the scene's hold and the next line the fixture's. What keeps the screen alive
    // after that is the pending request.
    screen->removeFromParentAndCleanup(true);
    m_screen = nullptr;
    frames(1);
    ASSERT_FALSE(ended);

    int answers = 0;
    // The count is copied into a local while the handler runs, because the screen is gone by the
    // time it is checked.
    screen->react = [&](WebAnswer&) { answers = screen->answers; };
    web().releaseAll();
    frames(1);
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(ended) << "released once its answer has run";
}

// Text that cannot be parsed is not a failed request: failed() stays false and root() is null, so
// a handler has to check the root separately. The reason goes to the log.
TEST_F(WebRequestTest, AnswersThatAreNotXmlReachTheHandlerWithoutARoot) {
    const struct {
        const char* name;
        std::string body;
        const char* why;
    } cases[] = {
        {"empty", "", "answer is not XML"},
        {"html", answer("html.txt"), "answer is not XML: malformed XML"},
        {"nestedTooDeep", deepNesting(), "answer is not XML: elements nested deeper than"},
        {"notUtf8", "<string>\xC3(</string>", "answer is not XML: not UTF-8 text"},
    };
    for (const auto& c : cases) {
        web().addAnswer(gameUrl(c.name, "CardService.asmx"), c.body);
        // Starts as true so that a handler that is never called fails the row instead of passing
        // it.
        bool rooted = true;
        m_screen->react = [&](WebAnswer& a) { rooted = a.root() != nullptr; };
        WebRequest(Host::Game, "CardService.asmx", c.name)
            .send(m_screen.get(), &AnswerScreen::evolveCardResult);
        frames(1);
        EXPECT_FALSE(rooted) << c.name;
        EXPECT_FALSE(m_screen->failed) << c.name;
        // Only the start of the last log line is compared, so the parser may add details after the
        // reason.
        EXPECT_EQ(lines().back().rfind(c.why, 0), 0u) << c.name << ": " << lines().back();
    }
}

// The readers over one parsed answer.
TiXmlElement* parsed(TiXmlDocument& doc, const std::string& text) {
    std::string error;
    // EXPECT is used because ASSERT needs a function that returns void. The returned root belongs
    // to doc, so the caller has to keep doc alive while using it.
    EXPECT_TRUE(WebAnswer::parse(text, doc, error)) << error;
    return doc.RootElement();
}

// Numbers are read from the leading digits, so "12abc" gives 12, and values out of range stop at
// INT_MAX or INT_MIN. Text inside a deeper element does not count as the element's own. A missing
// child reads as an empty text and 0, the same as an empty one, so these readers cannot tell the
// two apart.
TEST(WebAnswerReaders, TextAndNumbersOfElements) {
    const struct {
        const char* xml;
        const char* child;
        const char* text;
        int number;
    } cases[] = {
        {"<r><v>12abc</v></r>", "v", "12abc", 12},
        {"<r><v/></r>", "v", "", 0},
        {"<r><v></v></r>", "v", "", 0},
        {"<r/>", "v", "", 0},
        {"<r><v>99999999999</v></r>", "v", "99999999999", INT_MAX},
        {"<r><v>-99999999999</v></r>", "v", "-99999999999", INT_MIN},
        {"<r><v>-7</v></r>", "v", "-7", -7},
        {"<r><v><w>5</w></v></r>", "v", "", 0},
        {"<r><v>a &amp; b</v></r>", "v", "a & b", 0},
    };
    for (const auto& c : cases) {
        TiXmlDocument doc;
        TiXmlElement* root = parsed(doc, c.xml);
        EXPECT_EQ(WebAnswer::childText(root, c.child), c.text) << c.xml;
        EXPECT_EQ(WebAnswer::childInt(root, c.child), c.number) << c.xml;
    }
    // A null element is accepted by all three readers, so lookups can be chained without a check
    // at each step.
    EXPECT_EQ(WebAnswer::text(nullptr), "");
    EXPECT_EQ(WebAnswer::childInt(nullptr, "v"), 0);
    EXPECT_FALSE(WebAnswer::hasText(nullptr));
}

TEST(WebAnswerReaders, NestedDocumentsAreParsedAgain) {
    TiXmlDocument doc;
    TiXmlElement* root = parsed(doc,
                                "<r><item>&lt;Items&gt;&lt;Item id=\"3\"/&gt;&lt;/Items&gt;</item>"
                                "<bad>&lt;Items&gt;</bad><empty/></r>");
    TiXmlDocument inner;
    // The element's text is itself an escaped document. It is parsed into inner, which owns the
    // returned root and has to outlive it.
    TiXmlElement* items = WebAnswer::nested(root, "item", inner);
    ASSERT_TRUE(items);
    EXPECT_EQ(items->ValueStr(), "Items");
    EXPECT_STREQ(items->FirstChildElement("Item")->Attribute("id"), "3");
    // Malformed text, no text and no such element all give null.
    const char* missing[] = {"bad", "empty", "absent"};
    for (const char* name : missing) {
        TiXmlDocument other;
        EXPECT_FALSE(WebAnswer::nested(root, name, other)) << name;
    }
}

// Answers parse without element locations; a malformed one still names
// where it broke, and a document reused after it parses again.
TEST(WebAnswerReaders, AMalformedAnswerNamesItsLine) {
    TiXmlDocument doc;
    std::string error;
    EXPECT_FALSE(WebAnswer::parse("<r>\n<a>\n</r>", doc, error));
    EXPECT_EQ(error.rfind("malformed XML at line 3", 0), 0u) << error;
    // The same document and error string are used again on purpose: a failed parse must leave
    // nothing behind that spoils the next one.
    ASSERT_TRUE(WebAnswer::parse("<r><a>1</a></r>", doc, error)) << error;
    EXPECT_EQ(WebAnswer::childText(doc.RootElement(), "a"), "1");
}

TEST_F(WebRequestTest, ResultRecordsAndTablesAreFoundByName) {
    web().addAnswer(gameUrl("leavePvP"), "<LeavePvPResult><result>0</result></LeavePvPResult>");
    web().addAnswer(gameUrl("getUserData"), "<NewDataSet><Table><lv>12</lv></Table></NewDataSet>");
    TiXmlElement* record = nullptr;
    TiXmlElement* other = nullptr;
    int level = -1;
    m_screen->react = [&](WebAnswer& a) {
        // The handler runs for both requests, and the second answer has no such record. Assigning
        // only when one is found keeps the first result.
        if (a.result("LeavePvPResult")) record = a.result("LeavePvPResult");
        other = a.result("OrderStateResult");
        // The level is read inside the handler, while the answer is at hand. The first answer has
        // no table and leaves it at -1.
        if (a.table()) level = WebAnswer::childInt(a.table(), "lv");
    };
    WebRequest(Host::Game, "velmora.asmx", "leavePvP").send(m_screen.get(), &AnswerScreen::evolveCardResult);
    frames(1);
    EXPECT_TRUE(record);
    EXPECT_FALSE(other);
    WebRequest(Host::Game, "velmora.asmx", "getUserData")
        .send(m_screen.get(), &AnswerScreen::evolveCardResult);
    frames(1);
    EXPECT_EQ(level, 12);
}

}  // namespace
