// Layouts nested past any real screen are refused like a loop, without
// costing the reader more stack than a small thread has.
#include <gtest/gtest.h>

#include <string>

#include "EngineTest.h"
#include "SmallStack.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/base/Log.h"
#include "platform/layout/LayoutReader.h"

using namespace engine;

namespace {

class LayoutNestingTest : public EngineTest {
protected:
    // N1 includes N2, ... up to N<files>, which holds one node.
    void writeChain(int files) {
        for (int i = 1; i < files; ++i) {
            writeFile("N" + std::to_string(i) + ".layout",
                      "<layout><node><include file=\"N" + std::to_string(i + 1) + "\"/></node></layout>");
        }
        writeFile("N" + std::to_string(files) + ".layout", "<layout><node/></layout>");
    }

    Node* read(const std::string& file) {
        Node* root = nullptr;
        runOnSmallStack([&] { root = LayoutReader::create()->readNodeGraphFromFile(file); });
        return root;
    }
};

TEST_F(LayoutNestingTest, SubLayoutsNestedDeeperThanTheBoundAreRefused) {
    writeChain(17);
    LogCapture log;
    EXPECT_EQ(read("N1"), nullptr);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("layout N17.layout: sub-layouts nested deeper than 16"), std::string::npos)
        << log.lines()[0];
    EXPECT_NE(read("N2"), nullptr) << "sixteen files deep is within the bound";
    AutoreleasePool::getInstance()->drain();
}

TEST_F(LayoutNestingTest, DeeplyNestedNodesAreRefusedAsText) {
    std::string nodes;
    for (int i = 0; i < 40000; ++i) nodes += "<node>";
    writeFile("Deep.layout", "<layout>" + nodes + "</layout>");
    LogCapture log;
    EXPECT_EQ(read("Deep"), nullptr);
    EXPECT_TRUE(log.contains("layout Deep.layout: elements nested deeper than 256"));
}

}  // namespace
