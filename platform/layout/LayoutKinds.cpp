/*
 * Maps element names to one shared loader object per built-in kind. The table is built by the
 * first call of find and keeps its loaders from then on, so what find returns is borrowed and is
 * shared by every element of that kind.
 */
#include "platform/layout/LayoutKinds.h"

#include <map>

#include "platform/base/RefPtr.h"
#include "platform/layout/LayerLoader.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/layout/loaders/ControlButtonLoader.h"
#include "platform/layout/loaders/LabelAtlasLoader.h"
#include "platform/layout/loaders/LabelBMFontLoader.h"
#include "platform/layout/loaders/LabelTTFLoader.h"
#include "platform/layout/loaders/LayerColorLoader.h"
#include "platform/layout/loaders/MenuItemFontLoader.h"
#include "platform/layout/loaders/MenuItemImageLoader.h"
#include "platform/layout/loaders/MenuLoader.h"
#include "platform/layout/loaders/ParticleSystemLoader.h"
#include "platform/layout/loaders/ProgressTimerLoader.h"
#include "platform/layout/loaders/Scale9SpriteLoader.h"
#include "platform/layout/loaders/ScrollViewLoader.h"

namespace engine {
namespace {

// The key comes from the loader itself, so two loaders with one kind name would leave just the
// later one. The creation reference is released after the map has taken its own; releasing it
// first would destroy the loader before it was stored.
template <class Loader>
void add(std::map<std::string, RefPtr<NodeLoader>>& kinds) {
    Loader* loader = new Loader();
    kinds[loader->getKind()] = loader;
    loader->release();
}

std::map<std::string, RefPtr<NodeLoader>> makeKinds() {
    std::map<std::string, RefPtr<NodeLoader>> kinds;
    add<NodeLoader>(kinds);
    add<SpriteLoader>(kinds);
    add<LayerLoader>(kinds);
    add<LayerColorLoader>(kinds);
    add<Scale9SpriteLoader>(kinds);
    add<LabelTTFLoader>(kinds);
    add<LabelBMFontLoader>(kinds);
    add<LabelAtlasLoader>(kinds);
    add<ControlButtonLoader>(kinds);
    add<MenuLoader>(kinds);
    add<MenuItemImageLoader>(kinds);
    add<MenuItemFontLoader>(kinds);
    add<ScrollViewLoader>(kinds);
    add<ProgressTimerLoader>(kinds);
    add<ParticleSystemLoader>(kinds);
    return kinds;
}

}  // namespace

NodeLoader* LayoutKinds::find(const std::string& elementName) {
    // A function-local static is initialised once, even when several threads make the first call
    // together.
    static const std::map<std::string, RefPtr<NodeLoader>> s_kinds = makeKinds();
    auto found = s_kinds.find(elementName);
    return found == s_kinds.end() ? nullptr : found->second.get();
}

}  // namespace engine
