#pragma once

// Everything of menus and their items: one include for a screen.
#include "platform/menus/Menu.h"
#include "platform/menus/MenuItem.h"
#include "platform/menus/MenuItemFont.h"
#include "platform/menus/MenuItemImage.h"
#include "platform/menus/MenuItemLabel.h"
#include "platform/menus/MenuItemSprite.h"
