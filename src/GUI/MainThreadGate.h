#pragma once

#include <functional>
#include <memory>
#include <thread>

namespace GUI {

// Keeps a widget's attribute callbacks on the thread that built the widget (the main
// thread, which lays out and draws). A change that arrives on another thread - an online
// highscore request writing a text attribute, say - is handed over through the
// MainThreadQueue and applied when the main thread runs the queue, unless the widget is
// gone by then.
class MainThreadGate
{
public:
    MainThreadGate() = default;
    MainThreadGate(const MainThreadGate&) = delete;
    MainThreadGate& operator=(const MainThreadGate&) = delete;

    // Runs the task at once on the owning thread; from any other thread queues it for
    // the main thread. The task must carry copies of what it needs.
    void run(std::function<void()> task);

    bool onOwnerThread() const { return std::this_thread::get_id() == mOwner; }

private:
    std::thread::id mOwner = std::this_thread::get_id();
    std::shared_ptr<char> mAlive = std::make_shared<char>(0);
};

} // namespace GUI
