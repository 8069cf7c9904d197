#pragma once

#include <memory>

class GameEvent;

// What the board view needs of the client core, in one place: the battle
// requests it sends, the local-bus notice that ends a gem selection, the
// client's current battle role and whether the side acting in the battle
// is the player's own. The client core installs a backend; without one
// the requests go nowhere, there is no battle role and the own side is
// not acting.
class BoardViewLink {
public:
    class Backend {
    public:
        virtual ~Backend() = default;
        // GameApp::sentToServer: stamped with the local player id.
        virtual void sentToServer(const std::shared_ptr<GameEvent>& event) = 0;
        // ClientLogic::notify on the local bus.
        virtual void notifyLocal(const std::shared_ptr<GameEvent>& event) = 0;
        // The object id of ClientLogic::getCurrentRole(); 0 without one.
        virtual int getCurrentRoleId() = 0;
        // The battle's acting side equals the side of the own role record.
        virtual bool isOwnSideActing() = 0;
    };

    // Not owned; null removes it.
    static void setBackend(Backend* backend);

    static void sentToServer(const std::shared_ptr<GameEvent>& event);
    static void notifyLocal(const std::shared_ptr<GameEvent>& event);
    static int getCurrentRoleId();
    static bool isOwnSideActing();
};
