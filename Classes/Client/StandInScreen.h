#pragma once

#include <memory>

#include "Client/ClientLogic.h"
#include "platform/nodes/Layer.h"

// The shape of the stand-ins of the screens the hub opens at most once: the
// screen-open flag is set when the screen is made and cleared when it
// leaves the screen, as the real screen will do, so that a second tap on
// the hub's button opens nothing.
template <ClientLogic::Screen kScreen>
class StandInScreen : public engine::Layer {
public:
    bool init() override {
        if (!engine::Layer::init()) return false;
        if (std::shared_ptr<ClientLogic> logic = DC()) logic->setScreenOpen(kScreen, true);
        return true;
    }

    void onExit() override {
        if (std::shared_ptr<ClientLogic> logic = DC()) logic->setScreenOpen(kScreen, false);
        engine::Layer::onExit();
    }

protected:
    StandInScreen() = default;
};
