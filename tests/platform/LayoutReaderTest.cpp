// The layout reader against the sample layouts in Resources/layout/test/.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/base/AutoreleasePool.h"
#include "platform/base/Log.h"
#include "platform/controls/ControlButton.h"
#include "platform/controls/ScrollView.h"
#include "platform/director/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/layout/AnimationManager.h"
#include "platform/layout/LayerLoader.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/menus/Menu.h"
#include "platform/menus/MenuItemFont.h"
#include "platform/nodes/ProgressTimer.h"
#include "platform/nodes/Scene.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"
#include "platform/textures/TextureCache.h"

namespace {

using namespace engine;

// What the layout classes saw, in order.
std::vector<std::string> s_loaded;
// Counts calls by handler name. An entry appears on the first press, so an empty map means that no
// handler ran, and comparing the whole map also catches a press that was not expected.
std::map<std::string, int> s_pressed;

// Records every member it is given; "title" and "background" are kind
// checked the way the game's screens check theirs.
class Recorder : public MemberAssigner {
public:
    // Names that reach the maps are kept together with the target they were offered for, so a test
    // can check both which object was asked and which target was passed along. The two macro lines
    // hand over their own source name, which starts the log line when a node is of the wrong kind.
    bool assignMember(Ref* target, const std::string& name, Node* node) override {
        ENGINE_BIND_MEMBER("tests/Recorder", name, node, "title", m_title);
        ENGINE_BIND_MEMBER("tests/Recorder", name, node, "background", m_background);
        m_targets[name] = target;
        m_members[name] = node;
        return true;
    }

    std::map<std::string, RefPtr<Node>> m_members;
    // Plain pointers, because the target is often the recorder itself: for "panel" the screen is
    // both. A retaining pointer would make the screen keep itself alive.
    std::map<std::string, Ref*> m_targets;
    RefPtr<LabelTTF> m_title;
    RefPtr<Sprite> m_background;
};

void press(const char* name) {
    ++s_pressed[name];
}

// The root class of the sample screens, playing three parts for the reader: it receives members,
// resolves control selectors and is told when its node is loaded. It resolves the single name
// "onOk"; another name gives an empty selector.
class TestScreen : public Layer, public Recorder, public SelectorResolver, public NodeLoadedListener {
public:
    static TestScreen* create() { return engine::create<TestScreen>(); }
    void onNodeLoaded(Node*, NodeLoader*) override { s_loaded.push_back("TestScreen"); }
    Selector<Ref*> resolveControlSelector(Ref*, const std::string& name) override {
        return name == "onOk" ? selector(this, &TestScreen::onOk) : Selector<Ref*>();
    }
    void onOk(Ref*) { press("onOk"); }
};

class TestPanel : public Sprite, public Recorder, public NodeLoadedListener {
public:
    static TestPanel* create() { return engine::create<TestPanel>(); }
    void onNodeLoaded(Node*, NodeLoader*) override { s_loaded.push_back("TestPanel"); }
};

// Like the game's card widget: keeps the animation manager its loader
// hands it.
class TestHead : public Node, public Recorder, public NodeLoadedListener {
public:
    static TestHead* create() { return engine::create<TestHead>(); }
    void onNodeLoaded(Node*, NodeLoader*) override { s_loaded.push_back("TestHead"); }
    // Retained, so that a test can compare it with what AnimationManager::ofNode finds for the
    // same node.
    RefPtr<AnimationManager> m_manager;
};

// Stands for a class whose creation fails: create() gives null whatever the layout says.
class Failing : public Node {
public:
    static Failing* create() { return nullptr; }
};

class TestScreenLoader : public NodeLoaderFor<TestScreen, LayerLoader> {};
class TestPanelLoader : public NodeLoaderFor<TestPanel, SpriteLoader> {};
class FailingLoader : public NodeLoaderFor<Failing, NodeLoader> {};
// Takes the manager while the node is being created. At that moment the reader's current manager
// is that of the layout the node is the root of, so a head in a sub-layout gets the sub-layout's
// manager and not the screen's.
class TestHeadLoader : public NodeLoaderFor<TestHead, NodeLoader> {
public:
    Node* createNode(Node* parent, LayoutReader* reader) override {
        // The base call makes the node from the class named in the template, which is what the
        // static cast relies on.
        auto* head = static_cast<TestHead*>(NodeLoaderFor::createNode(parent, reader));
        head->m_manager = reader->getAnimationManager();
        return head;
    }
};

// The owner passed to the reader, deliberately an object that is not a node. Menu items and
// controls are resolved by separate methods, and each knows one name: asking for "onGo" as a
// control, or for "onHead" as a menu item, gives an empty selector.
class TestOwner : public Ref, public Recorder, public SelectorResolver {
public:
    bool init() { return true; }
    Selector<Ref*> resolveMenuItemSelector(Ref*, const std::string& name) override {
        return name == "onGo" ? selector(this, &TestOwner::onGo) : Selector<Ref*>();
    }
    Selector<Ref*> resolveControlSelector(Ref*, const std::string& name) override {
        return name == "onHead" ? selector(this, &TestOwner::onHead) : Selector<Ref*>();
    }
    void onGo(Ref*) { press("onGo"); }
    void onHead(Ref*) { press("onHead"); }
};

// Target for completion call-backs. The tests keep it in a RefPtr so that the count can still be
// read after frames have run.
class Completion : public Ref {
public:
    bool init() { return true; }
    void onDone() { ++m_calls; }
    int m_calls = 0;
};

// Registers a loader and gives up the reference that came from new, which leaves the library as
// its keeper. The release has to come after the registration, or the loader would be gone before
// the library had it. Registering a name again replaces the earlier loader.
template <class Loader>
void registerLoader(NodeLoaderLibrary* library, const char* name) {
    Loader* loader = new Loader();
    library->registerNodeLoader(name, loader);
    loader->release();
}

class LayoutReaderTest : public ::testing::Test {
protected:
    // Starts from a clean director and the test layouts' folder, and registers the classes those
    // layouts name in the shared library. The two journals are file-wide, so they are emptied here
    // to keep one test's entries out of the next.
    void SetUp() override {
        Director::getInstance()->reset();
        FileUtils::getInstance()->setSearchPaths({std::string(VELMORA_RESOURCES) + "layout/test/"});
        NodeLoaderLibrary* library = NodeLoaderLibrary::getInstance();
        registerLoader<TestScreenLoader>(library, "TestScreen");
        registerLoader<TestPanelLoader>(library, "TestPanel");
        registerLoader<TestHeadLoader>(library, "TestHead");
        registerLoader<FailingLoader>(library, "Failing");
        s_loaded.clear();
        s_pressed.clear();
        m_owner = engine::create<TestOwner>();
        // Lets go of the reference left over from create, so that m_owner is the owner's single
        // keeper. BindingsDoNotKeepTheOwnerAlive depends on it: it expects a count of exactly 1
        // and expects the owner to die when m_owner is cleared.
        AutoreleasePool::getInstance()->drain();
    }
    // The owner goes first, with the nodes its member map retains, then the shared instances are
    // reset, and the pool is drained last so that objects released late by those steps go too.
    // Resetting the library also discards loaders that a test registered over those of SetUp.
    void TearDown() override {
        m_owner = nullptr;
        Director::getInstance()->reset();
        NodeLoaderLibrary::getInstance()->reset();
        TextureCache::getInstance()->reset();
        FileUtils::getInstance()->reset();
        AutoreleasePool::getInstance()->drain();
    }

    // Gives null both when the read fails and when the root is not a TestScreen. The pointer
    // carries no ownership, so a test that goes on using the screen puts it into a RefPtr at once.
    // Pass a reader to look at its animation manager afterwards or to use another library.
    TestScreen* read(const std::string& file, LayoutReader* reader = nullptr) {
        if (!reader) reader = LayoutReader::create();
        return dynamic_cast<TestScreen*>(reader->readNodeGraphFromFile(file, m_owner.get()));
    }

    // Puts the layout's root in the running scene.
    void show(Node* root) {
        Scene* scene = Scene::create();
        scene->addChild(root);
        Director::getInstance()->runWithScene(scene);
    }

    RefPtr<TestOwner> m_owner;
    // Created with the fixture, before SetUp, and gathers lines over the whole test. A check that
    // a text is absent therefore has to come before the step that logs it.
    LogCapture m_log;
};

// Checks each binding from three sides: whose recorder got the member, which target was passed,
// and where the node hangs in the tree. The last two can differ: "panelLabel" is a child of the
// panel but belongs to the screen, since both are in the same layout, while "name" belongs to the
// head, the root of the sub-layout.
TEST_F(LayoutReaderTest, ScreenBindsEveryMemberToItsTarget) {
    RefPtr<TestScreen> screen = read("Screen");
    ASSERT_TRUE(screen);
    auto* head = dynamic_cast<TestHead*>(screen->m_members["head"].get());
    ASSERT_TRUE(head);
    auto* panel = dynamic_cast<TestPanel*>(screen->m_members["panel"].get());
    ASSERT_TRUE(panel);

    // Here target and targetObject point at one object. Both are needed because a Recorder is not
    // a Ref, so the first cannot be compared with the recorded target. A null parent marks the
    // layout's root.
    struct Row {
        const char* member;
        Recorder* target;
        Ref* targetObject;
        Node* parent;
    };
    Recorder* owner = m_owner.get();
    const Row rows[] = {
        {"screen", owner, m_owner.get(), nullptr},
        {"panel", screen.get(), screen.get(), screen.get()},
        {"panelLabel", screen.get(), screen.get(), panel},
        {"panelBar", screen.get(), screen.get(), panel},
        {"head", screen.get(), screen.get(), screen.get()},
        {"ok", screen.get(), screen.get(), screen.get()},
        {"list", screen.get(), screen.get(), screen.get()},
        {"menu", screen.get(), screen.get(), screen.get()},
        {"name", head, head, head},
        {"headButton", owner, m_owner.get(), head},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.member);
        // Indexing a map with a name that was never bound adds a null entry, which the next
        // assertion turns into a failure. For bound names it adds nothing, so the sizes checked
        // after the loop stay true.
        Node* node = row.target->m_members[row.member].get();
        ASSERT_TRUE(node);
        EXPECT_EQ(row.targetObject, row.target->m_targets[row.member]);
        EXPECT_EQ(row.parent, node->getParent());
    }
    EXPECT_EQ(screen.get(), owner->m_members["screen"].get());
    // The sizes show that nothing was bound twice or to the wrong object. The panel gets no
    // members although nodes lie inside it, the head gets just "name", and the owner gets "screen"
    // and "headButton".
    EXPECT_TRUE(panel->m_members.empty());
    EXPECT_EQ(1u, head->m_members.size());
    EXPECT_EQ(2u, owner->m_members.size());

    ASSERT_TRUE(screen->m_title);
    EXPECT_EQ("Hello", screen->m_title->getString());
    ASSERT_TRUE(screen->m_background);
    EXPECT_EQ(11, screen->m_background->getTag());
    EXPECT_EQ(head, screen->getChildByTag(12));
    EXPECT_EQ(3, head->getZOrder());
    EXPECT_EQ(Point(10, 600), head->getPosition());
    EXPECT_EQ(Size(100, 100), head->getContentSize());
    EXPECT_EQ(40, dynamic_cast<ProgressTimer*>(screen->m_members["panelBar"].get())->getPercentage());
    auto* list = dynamic_cast<ScrollView*>(screen->m_members["list"].get());
    ASSERT_TRUE(list);
    EXPECT_EQ(list, list->getContainer()->getParent());
    // For a scroll view the content size is that of the scrolled area, 900 high, and the view size
    // is the 200 high window onto it.
    EXPECT_EQ(Size(300, 900), list->getContentSize());
    EXPECT_EQ(Size(300, 200), list->getViewSize());
    EXPECT_EQ(-11, dynamic_cast<ControlButton*>(screen->m_members["ok"].get())->getTouchPriority());
    auto* go = dynamic_cast<MenuItemFont*>(screen->m_members["go"].get());
    ASSERT_TRUE(go);
    EXPECT_EQ(screen->m_members["menu"].get(), go->getParent());

    // Children are told before their parents, in document order.
    EXPECT_EQ((std::vector<std::string>{"TestPanel", "TestHead", "TestScreen"}), s_loaded);
}

// Covers three routes: a control to the screen, a control inside the sub-layout to the owner, and
// a menu item to the owner. The three counts of 1 also show that no action was bound twice.
TEST_F(LayoutReaderTest, SelectorsReachTheirTargets) {
    RefPtr<TestScreen> screen = read("Screen");
    ASSERT_TRUE(screen);
    dynamic_cast<Control*>(screen->m_members["ok"].get())
        ->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    dynamic_cast<Control*>(m_owner->m_members["headButton"].get())
        ->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    dynamic_cast<MenuItem*>(screen->m_members["go"].get())->activate();
    EXPECT_EQ((std::map<std::string, int>{{"onOk", 1}, {"onHead", 1}, {"onGo", 1}}), s_pressed);
}

TEST_F(LayoutReaderTest, BindingsDoNotKeepTheOwnerAlive) {
    RefPtr<TestScreen> screen = read("Screen");
    ASSERT_TRUE(screen);
    // Both nodes are retained before the owner goes. The button in particular is taken from the
    // owner's own map, which is destroyed with the owner.
    RefPtr<Node> go = screen->m_members["go"];
    RefPtr<Node> headButton = m_owner->m_members["headButton"];
    // The reader has finished and two selectors aim at the owner, yet m_owner is the one
    // reference. Clearing it therefore deletes the owner, and the two actions that follow must
    // find their target gone and do nothing.
    EXPECT_EQ(1u, m_owner->getReferenceCount());
    m_owner = nullptr;
    dynamic_cast<MenuItem*>(go.get())->activate();
    dynamic_cast<Control*>(headButton.get())->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_TRUE(s_pressed.empty());
}

// Follows "intro" frame by frame. The timeline is already running when the read returns, so the
// call-back has to be set before the first step to be sure of catching the end.
TEST_F(LayoutReaderTest, AutoPlayedTimelineCompletesOnItsLastFrame) {
    LayoutReader* reader = LayoutReader::create();
    RefPtr<TestScreen> screen = read("Screen", reader);
    ASSERT_TRUE(screen);
    AnimationManager* manager = AnimationManager::ofNode(screen.get());
    ASSERT_EQ(reader->getAnimationManager(), manager);
    EXPECT_EQ("intro", manager->getRunningSequenceName());
    Completion* completion = engine::create<Completion>();
    RefPtr<Completion> held(completion);
    manager->setAnimationCompletedCallback(completion, &Completion::onDone);
    Node* panel = screen->m_members["panel"].get();
    Node* head = screen->m_members["head"].get();
    show(screen.get());

    Director::getInstance()->step(10);
    // The panel fades from 0 to 255 over 30 frames, so after 10 frames its opacity is 255 * 10 /
    // 30 = 85.
    EXPECT_NEAR(85, panel->getOpacity(), 1);
    EXPECT_FALSE(screen->m_background->isVisible());
    EXPECT_EQ(Point(10, 600), head->getPosition()) << "an instant key holds until the next";
    Director::getInstance()->step(10);
    EXPECT_TRUE(screen->m_background->isVisible());
    // The head moves from x 10 to x 110. Being a third of the way at frame 20 fits a steady move
    // from frame 15 to frame 30: (20 - 15) / (30 - 15) = 1/3. Before that, at frame 10, it had not
    // moved.
    EXPECT_NEAR(10 + 100.0 / 3, head->getPositionX(), 0.5);
    // 10 + 10 + 9 makes 29 frames, one short of the end.
    Director::getInstance()->step(9);
    EXPECT_EQ(0, completion->m_calls) << "0.5 s is 30 frames at 1/60 s";
    Director::getInstance()->step(1);
    EXPECT_EQ(1, completion->m_calls);
    EXPECT_EQ(255, panel->getOpacity());
    EXPECT_EQ(Point(110, 500), head->getPosition());
    EXPECT_EQ("intro", manager->getLastCompletedSequenceName());
    EXPECT_EQ("", manager->getRunningSequenceName());
    // Another 60 frames would be time for two more runs, so a count still at 1 shows that the
    // timeline neither repeats nor reports its end again.
    Director::getInstance()->step(60);
    EXPECT_EQ(1, completion->m_calls);
}

// The head is the root of an included layout and so has a manager apart from the screen's. Neither
// knows the other's timelines: this one lists "pulse" and has no "intro".
TEST_F(LayoutReaderTest, SubLayoutHasTimelinesOfItsOwn) {
    RefPtr<TestScreen> screen = read("Screen");
    ASSERT_TRUE(screen);
    auto* head = dynamic_cast<TestHead*>(screen->m_members["head"].get());
    AnimationManager* manager = AnimationManager::ofNode(head);
    ASSERT_TRUE(manager);
    EXPECT_EQ(head->m_manager.get(), manager) << "the loader hands the class its own layout's manager";
    EXPECT_NE(AnimationManager::ofNode(screen.get()), manager);
    EXPECT_EQ(std::vector<std::string>{"pulse"}, manager->getSequenceNames());
    EXPECT_FALSE(manager->hasTimeline("intro"));

    Completion* completion = engine::create<Completion>();
    RefPtr<Completion> held(completion);
    manager->setAnimationCompletedCallback(completion, &Completion::onDone);
    show(screen.get());
    manager->runAnimationsForSequenceNamed("pulse");
    Director::getInstance()->step(59);
    EXPECT_EQ("pulse", manager->getRunningSequenceName());
    // Cleared after 59 of the 60 frames, as late as possible. The timeline itself must still
    // finish, which the last completed name and the final scale show, while the count stays at 0.
    manager->clearAnimationCompletedCallback();
    Director::getInstance()->step(1);
    EXPECT_EQ(0, completion->m_calls) << "a cleared call-back is not called";
    EXPECT_EQ("pulse", manager->getLastCompletedSequenceName());
    Node* name = head->m_members["name"].get();
    EXPECT_EQ(2, name->getScaleX());
    EXPECT_EQ(1.5, name->getScaleY());
}

// Restarts "intro" after 20 of its 30 frames. If the first run were still alive it would finish 10
// frames after the restart, and the count would already be 1 at the check after 29 frames.
TEST_F(LayoutReaderTest, RunningAnotherTimelineReplacesTheRunningOne) {
    RefPtr<TestScreen> screen = read("Screen");
    ASSERT_TRUE(screen);
    AnimationManager* manager = AnimationManager::ofNode(screen.get());
    Completion* completion = engine::create<Completion>();
    RefPtr<Completion> held(completion);
    manager->setAnimationCompletedCallback(completion, &Completion::onDone);
    show(screen.get());
    Director::getInstance()->step(20);
    manager->runAnimationsForSequenceNamed("intro");
    // Read before another step, so the opening values must be applied by the call itself and not
    // by the next frame.
    EXPECT_EQ(0, screen->m_members["panel"]->getOpacity()) << "a timeline starts from its time-0 values";
    Director::getInstance()->step(29);
    EXPECT_EQ(0, completion->m_calls) << "the restart counts its own 30 frames";
    Director::getInstance()->step(1);
    EXPECT_EQ(1, completion->m_calls);
    // An unknown name is logged and is not an error that stops the test.
    manager->runAnimationsForSequenceNamed("nothere");
    EXPECT_TRUE(m_log.contains("timeline nothere not found"));
}

// Each row names a layout with one fault and a piece of the line it must log. A failed read is all
// or nothing: it gives null, tells no node that it was loaded and binds nothing to the owner, even
// where the fault comes after nodes that were read correctly.
TEST_F(LayoutReaderTest, BadFilesGiveOneLogLineAndNoNode) {
    struct Row {
        const char* file;
        const char* logged;
    };
    const Row rows[] = {
        {"NoSuchFile", "layout NoSuchFile.layout: file not found"},
        {"Malformed", "layout Malformed.layout: malformed XML at line"},
        {"UnknownKind", "layout UnknownKind.layout line 3: unknown kind <sprit>"},
        {"UnknownClass", "layout UnknownClass.layout line 3: unknown class \"NoSuchClass\""},
        {"KindMismatch", "line 3: class \"TestPanel\" is a <sprite>, not a <node>"},
        {"BadValue", "layout BadValue.layout line 3: bad value \"12;40\" for \"pos\""},
        {"UnknownProperty", "<sprite> has no property \"position\""},
        {"MissingInclude", "layout NoSuchLayout.layout: file not found"},
        {"LoopA", "sub-layouts loop: LoopA.layout > LoopB.layout > LoopA.layout"},
        {"BadTrack", "layout BadTrack.layout line 6: no node with id \"nothere\""},
        {"SelectorOnSprite", "a selector needs a button or a menu item"},
        {"IncludeAsRoot", "layout IncludeAsRoot.layout line 2: the root node cannot be an <include>"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        // A capture for this row alone, so that the count of exactly one line is not upset by
        // earlier rows.
        LogCapture log;
        s_loaded.clear();
        EXPECT_EQ(nullptr, LayoutReader::create()->readNodeGraphFromFile(row.file, m_owner.get()));
        ASSERT_EQ(1u, log.lines().size());
        EXPECT_NE(std::string::npos, log.lines()[0].find(row.logged)) << log.lines()[0];
        EXPECT_TRUE(s_loaded.empty()) << "nothing of a failed read is told";
        EXPECT_TRUE(m_owner->m_members.empty());
    }
}

// A node of the wrong kind costs just its own binding: the member stays null, one line is logged
// and the screen is still returned.
TEST_F(LayoutReaderTest, MemberOfTheWrongKindIsLoggedAndReadingGoesOn) {
    RefPtr<TestScreen> screen = read("WrongKind");
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->m_title);
    EXPECT_TRUE(screen->m_background) << "the next member is still bound";
    ASSERT_EQ(1u, m_log.lines().size());
    // A position of 0 means that the line begins with this text, which is stricter than containing
    // it.
    EXPECT_EQ(0u, m_log.lines()[0].find("tests/Recorder function:assignMember line:")) << m_log.lines()[0];
}

// Failing gives null from create, and the reader drops that node instead of the whole layout. No
// "panel" is bound, the background after it is, and the screen ends up with one child.
TEST_F(LayoutReaderTest, ClassThatFailsToInitialiseIsSkipped) {
    RefPtr<TestScreen> screen = read("FailingChild");
    ASSERT_TRUE(screen);
    EXPECT_TRUE(
        m_log.contains("FailingChild.layout line 3: <node class=Failing> could not be created; skipped"));
    EXPECT_EQ(0u, screen->m_members.count("panel"));
    EXPECT_TRUE(screen->m_background);
    EXPECT_EQ(1u, screen->getChildrenCount());
}

// A reader looks up classes in the library it was created with and does not fall back on the
// shared one. "Screen" fails here over TestPanel, although SetUp registered that class in the
// shared library.
TEST_F(LayoutReaderTest, ReaderWithALibraryOfItsOwnSeesOnlyItsClasses) {
    NodeLoaderLibrary* library = NodeLoaderLibrary::create();
    registerLoader<TestScreenLoader>(library, "TestScreen");
    // The same name a second time replaces the first entry, so the size stays at 1.
    registerLoader<TestScreenLoader>(library, "TestScreen");
    EXPECT_EQ(1u, library->size());
    EXPECT_TRUE(read("WrongKind", LayoutReader::create(library)));
    EXPECT_FALSE(read("Screen", LayoutReader::create(library)));
    EXPECT_TRUE(m_log.contains("unknown class \"TestPanel\""));
}

// The manager must not be stored as the root's user object, or game code that sets one would cut
// the layout off from its timelines. After 30 frames "intro" must have completed as usual.
TEST_F(LayoutReaderTest, AUserObjectOnTheRootLeavesItsTimelines) {
    LayoutReader* reader = LayoutReader::create();
    RefPtr<TestScreen> screen = read("Screen", reader);
    ASSERT_TRUE(screen);
    screen->setUserObject(engine::create<Completion>());
    EXPECT_EQ(reader->getAnimationManager(), AnimationManager::ofNode(screen.get()));
    show(screen.get());
    Director::getInstance()->step(30);
    EXPECT_EQ("intro", AnimationManager::ofNode(screen.get())->getLastCompletedSequenceName());
}

TEST_F(LayoutReaderTest, TypedReadGivesTheRootOrNullWithALine) {
    EXPECT_TRUE(LayoutReader::read<TestScreen>("Screen", m_owner.get()));
    EXPECT_TRUE(LayoutReader::read<Layer>("Screen"));
    // Has to stand before the mismatched read below, because m_log keeps its lines until the test
    // ends.
    EXPECT_FALSE(m_log.contains("the root is not"));

    EXPECT_FALSE(LayoutReader::read<TestPanel>("Screen"));
    // The class name is spelled as GCC and Clang print a type in an unnamed namespace.
    EXPECT_TRUE(m_log.contains("layout Screen.layout: the root is not a (anonymous namespace)::TestPanel"));
    EXPECT_FALSE(LayoutReader::read<TestScreen>("NoSuchFile"));
    EXPECT_FALSE(m_log.contains("NoSuchFile.layout: the root is not")) << "a failed read says only why";
}

// With the option the panel is given the manager of the layout it lies in, which is the screen's;
// without it the panel has none. The second part registers into a library passed by the caller.
TEST_F(LayoutReaderTest, RegisteredClassesGetTheLayoutsTimelinesWhenAsked) {
    struct Case {
        LoaderOption option;
        bool handed;
    };
    for (const Case& c : {Case{LoaderOption::None, false}, Case{LoaderOption::HandAnimationManager, true}}) {
        SCOPED_TRACE(c.handed);
        // Takes the place of the loader from SetUp, and on the second pass that of the first case.
        registerClass<TestPanel, SpriteLoader>("TestPanel", c.option);
        RefPtr<TestScreen> screen = read("Screen");
        ASSERT_TRUE(screen);
        Node* panel = screen->m_members["panel"].get();
        ASSERT_TRUE(dynamic_cast<TestPanel*>(panel));
        EXPECT_EQ(c.handed ? AnimationManager::ofNode(screen.get()) : nullptr, panel->getAnimationManager());
    }
    NodeLoaderLibrary* library = NodeLoaderLibrary::create();
    registerClass<TestScreen, LayerLoader>("TestScreen", LoaderOption::None, library);
    EXPECT_TRUE(library->getNodeLoader("TestScreen"));
    EXPECT_TRUE(read("WrongKind", LayoutReader::create(library)));
}

}  // namespace
