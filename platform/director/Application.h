#pragma once

namespace engine {

enum class TargetPlatform { Linux, Android, IPhone, IPad };

// The program's application object: the host creates one, calls run(), then
// drives the director's frames; it reports going to the background and
// back.
class Application {
public:
    Application();
    virtual ~Application();

    static Application* getInstance();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}

    // Launches: calls applicationDidFinishLaunching; 0 on success.
    int run();

    TargetPlatform getTargetPlatform() const { return s_platform; }
    // Tests choose the platform the launch code sees.
    static void setTargetPlatform(TargetPlatform platform) { s_platform = platform; }

private:
    static TargetPlatform s_platform;
};

}  // namespace engine
