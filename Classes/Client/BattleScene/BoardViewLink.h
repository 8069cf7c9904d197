#pragma once

#include <memory>

class GameEvent;

// What the board view needs of the client core, in one place: the battle
// requests it sends (GameApp::sentToServer, which stamps the local player
// id), the local-bus notice that ends a gem selection (ClientLogic::notify),
// the client's current battle role and whether the battle's acting side is
// the side of the player's own role record. Before launch the requests go
// nowhere, there is no battle role and the own side is not acting.
//
// A test may install a backend in place of the client core.
class BoardViewLink {
public:
    class Backend {
    public:
        virtual ~Backend() = default;
        virtual void sentToServer(const std::shared_ptr<GameEvent>& event) = 0;
        virtual void notifyLocal(const std::shared_ptr<GameEvent>& event) = 0;
        // 0 without a battle role.
        virtual int getCurrentRoleId() = 0;
        virtual bool isOwnSideActing() = 0;
    };

    // Not owned; null goes back to the client core.
    static void setBackend(Backend* backend);

    static void sentToServer(const std::shared_ptr<GameEvent>& event);
    static void notifyLocal(const std::shared_ptr<GameEvent>& event);
    static int getCurrentRoleId();
    static bool isOwnSideActing();
};
