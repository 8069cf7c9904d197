#pragma once

#include "platform/base/WeakRef.h"
#include "platform/nodes/Sprite.h"

class MainScene;

// The difficulty popup of the hub; it stands in for the popup until the hub
// screens are built.
class DiffcultyChose : public engine::Sprite {
public:
    static DiffcultyChose* create();
    static DiffcultyChose* Load();

    // The hub that opened the popup, refreshed and told to close it after a
    // choice.
    void setOwner(MainScene* hub);
    MainScene* getOwner() const;

protected:
    DiffcultyChose() = default;

private:
    engine::WeakRef<MainScene> m_owner;
};
