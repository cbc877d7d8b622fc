#pragma once
// A lock the thread that holds it may take again, as a canvas's lock is taken again by the painting
// it runs. Its holder is known by the thread's own handle rather than by the system's thread id, so
// that a copy of the program made by fork while a canvas was locked (its one thread the copy of the
// holder) goes on holding it, and can take it again and let it go.

#include <atomic>
#include <mutex>
#include <thread>

class TRecursiveLock {
public:
  void lock() {
    if (held_here()) {
      ++FDepth;
      return;
    }
    FMutex.lock();
    FHolder.store(std::this_thread::get_id(), std::memory_order_relaxed);
    FDepth = 1;
  }
  bool try_lock() {
    if (held_here()) {
      ++FDepth;
      return true;
    }
    if (!FMutex.try_lock()) return false;
    FHolder.store(std::this_thread::get_id(), std::memory_order_relaxed);
    FDepth = 1;
    return true;
  }
  void unlock() {
    if (--FDepth > 0) return;
    FHolder.store(std::thread::id(), std::memory_order_relaxed);
    FMutex.unlock();
  }

private:
  bool held_here() const { return FHolder.load(std::memory_order_relaxed) == std::this_thread::get_id(); }

  std::mutex FMutex;
  std::atomic<std::thread::id> FHolder{};
  int FDepth = 0;
};
