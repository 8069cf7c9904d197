/*
 * Drives menus with simulated touches and checks which items fire, how they look and where they
 * are placed. A touch goes through the shared dispatcher to the menu, which selects the item under
 * it and activates that item on release, calling a Target that records the sender. The menu must
 * be in the running scene, with its ancestors visible, for a touch to reach it. Layout, opacity
 * and image loading are checked on the objects directly, without touches.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EngineTest.h"
#include "platform/menus/Menu.h"
#include "platform/menus/MenuItemFont.h"
#include "platform/menus/MenuItemImage.h"
#include "platform/menus/MenuItemSprite.h"
#include "platform/nodes/Scene.h"
#include "platform/nodes/Sprite.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

namespace {
struct Target : Node {
    std::vector<Ref*> senders;
    void onItem(Ref* sender) { senders.push_back(sender); }
};

// A sprite of a known size that needs no file. The size matters, since the touch area and the
// alignment of an item follow from its picture.
Sprite* picture(int w, int h) {
    return Sprite::createWithTexture(Texture2D::create(w, h));
}
}  // namespace

class MenuTest : public EngineTest {};

TEST_F(MenuTest, ItemsActivateOnReleaseOverThemAndShowTheirPictures) {
    Scene* scene = runScene();
    auto* target = engine::create<Target>();
    scene->addChild(target);
    Sprite* normal = picture(80, 40);
    Sprite* pressed = picture(80, 40);
    MenuItemSprite* item = MenuItemSprite::create(normal, pressed, Selector<Ref*>(target, &Target::onItem));
    item->setTag(3);
    Menu* menu = Menu::create(item);
    menu->setPosition(Point(100, 100));
    scene->addChild(menu);

    auto& dispatcher = *TouchDispatcher::getInstance();
    // The item is 80 by 40 and centred on the menu at (100, 100), so it covers x 60 to 140 and y
    // 80 to 120. Both this point and (90, 95) further down lie on it.
    dispatcher.touchBegan(0, Point(110, 105));
    EXPECT_TRUE(item->isSelected());
    EXPECT_TRUE(pressed->isVisible());
    EXPECT_FALSE(normal->isVisible());
    dispatcher.touchMoved(0, Point(300, 300));
    EXPECT_FALSE(item->isSelected());
    // Released away from the item, the touch must not activate it, even though it began there.
    dispatcher.touchEnded(0, Point(300, 300));
    EXPECT_TRUE(target->senders.empty());

    dispatcher.tap(Point(90, 95));
    EXPECT_EQ(target->senders, (std::vector<Ref*>{item}));
    item->setEnabled(false);
    dispatcher.tap(Point(90, 95));
    EXPECT_EQ(target->senders.size(), 1u);
    EXPECT_EQ(TouchDispatcher::getInstance()->getPriority(menu), TouchDispatcher::kMenuPriority);
}

TEST_F(MenuTest, AHiddenMenuOrAncestorTakesNoTouch) {
    Scene* scene = runScene();
    auto* target = engine::create<Target>();
    scene->addChild(target);
    Node* panel = Node::create();
    scene->addChild(panel);
    Menu* menu = Menu::create(MenuItemFont::create("Go", Selector<Ref*>(target, &Target::onItem)));
    menu->setPosition(Point(100, 100));
    panel->addChild(menu);
    // The menu's own visible flag stays set; hiding its parent is enough to shut out touches.
    panel->setVisible(false);
    TouchDispatcher::getInstance()->tap(Point(100, 100));
    EXPECT_TRUE(target->senders.empty());
    panel->setVisible(true);
    TouchDispatcher::getInstance()->tap(Point(100, 100));
    EXPECT_EQ(target->senders.size(), 1u);
}

TEST_F(MenuTest, AlignVerticallyStacksItemsAroundTheMenuOrigin) {
    MenuItem* a = MenuItemSprite::create(picture(10, 20), nullptr);
    MenuItem* b = MenuItemSprite::create(picture(10, 40), nullptr);
    Menu* menu = Menu::create(a, b);
    menu->alignItemsVertically(10);
    // The stack is 20 + 10 + 40 = 70 high and runs from y 35 to y -35. The first item's centre is
    // at 35 - 10 = 25, the second's at -35 + 20 = -15.
    EXPECT_EQ(a->getPosition(), Point(0, 25));
    EXPECT_EQ(b->getPosition(), Point(0, -15));
}

TEST_F(MenuTest, OpacityCascadesFromMenuToItemPictures) {
    Sprite* normal = picture(10, 10);
    Menu* menu = Menu::create(MenuItemSprite::create(normal, nullptr));
    menu->setOpacity(51);
    EXPECT_EQ(normal->getDisplayedOpacity(), 51);
}

TEST_F(MenuTest, ImageItemNeedsItsNormalPicture) {
    writePng("btn.png", 60, 30);
    MenuItemImage* item = MenuItemImage::create("btn.png", "btn_l.png");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), Size(60, 30));
    // "btn_l.png" was never written: a missing selected picture leaves that slot empty, while a
    // missing normal picture makes create give null.
    EXPECT_EQ(item->getSelectedImage(), nullptr);
    EXPECT_EQ(MenuItemImage::create("none.png", "btn.png"), nullptr);
}
