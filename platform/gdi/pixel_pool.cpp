#include "platform/gdi/pixel_pool.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

namespace kx::gdi::detail {

namespace {

// Small blocks come cheaply from the heap; only large ones are kept, and not too many of them.
constexpr std::size_t kMinPooledPixels = 16 * 1024;
constexpr std::size_t kMaxPooledPixels = 4 * 1024 * 1024; // 16 MB held at most
constexpr std::size_t kMaxBlocks = 8;

struct Block {
  std::uint32_t* Pixels;
  std::size_t Capacity;
};

class PixelPool {
public:
  Block Take(std::size_t ACount) {
    {
      std::lock_guard<std::mutex> lock(FMutex);
      // The smallest block that fits, unless it is much larger than asked for.
      auto best = FBlocks.end();
      for (auto it = FBlocks.begin(); it != FBlocks.end(); ++it)
        if (it->Capacity >= ACount && it->Capacity <= ACount * 2 &&
            (best == FBlocks.end() || it->Capacity < best->Capacity))
          best = it;
      if (best != FBlocks.end()) {
        Block block = *best;
        FBlocks.erase(best);
        FHeld -= block.Capacity;
        std::memset(block.Pixels, 0, ACount * sizeof(std::uint32_t));
        return block;
      }
    }
    return Block{new std::uint32_t[ACount](), ACount};
  }

  void Give(Block ABlock) {
    if (ABlock.Capacity >= kMinPooledPixels && ABlock.Capacity <= kMaxPooledPixels) {
      std::lock_guard<std::mutex> lock(FMutex);
      // The oldest blocks make room for the newest.
      while (!FBlocks.empty() &&
             (FBlocks.size() >= kMaxBlocks || FHeld + ABlock.Capacity > kMaxPooledPixels)) {
        delete[] FBlocks.front().Pixels;
        FHeld -= FBlocks.front().Capacity;
        FBlocks.erase(FBlocks.begin());
      }
      FBlocks.push_back(ABlock);
      FHeld += ABlock.Capacity;
      return;
    }
    delete[] ABlock.Pixels;
  }

private:
  std::mutex FMutex;
  std::vector<Block> FBlocks;
  std::size_t FHeld = 0;
};

// Never destroyed: surfaces may still be freed while the program ends.
PixelPool& pool() {
  static auto* instance = new PixelPool;
  return *instance;
}

} // namespace

std::shared_ptr<Surface> pooled_surface(int AWidth, int AHeight) {
  AWidth = std::max(AWidth, 0);
  AHeight = std::max(AHeight, 0);
  const std::size_t count = std::size_t(AWidth) * std::size_t(AHeight);
  if (count == 0) return std::make_shared<Surface>(AWidth, AHeight);
  Block block = pool().Take(count);
  return std::shared_ptr<Surface>(new Surface(AWidth, AHeight, block.Pixels, AWidth),
                                  [block](Surface* ASurface) {
                                    delete ASurface;
                                    pool().Give(block);
                                  });
}

} // namespace kx::gdi::detail
