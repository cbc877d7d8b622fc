#include <gtest/gtest.h>

#include "platform/win/mmsystem.h"
#include "platform/win/sound.h"
#include "platform/win/winuser.h"

namespace {

// The desktop has no sound scheme: an alias finds nothing, so it fails unless the default sound
// (the bell) may stand in; stopping always succeeds. Every call is kept, in order, for tests.
TEST(PlaySound, AliasesFindNoSoundAndEachCallIsKept) {
  kx::win::ClearPlaySoundCalls();
  const unsigned beeps = kx::win::MessageBeepCount();

  EXPECT_FALSE(PlaySoundW(u"MenuPopup", nullptr, SND_ALIAS | SND_ASYNC | SND_NODEFAULT | SND_NOWAIT));
  EXPECT_EQ(kx::win::MessageBeepCount(), beeps) << "no default sound was allowed";
  EXPECT_TRUE(PlaySoundW(u"MenuCommand", nullptr, SND_ALIAS | SND_ASYNC));
  EXPECT_EQ(kx::win::MessageBeepCount(), beeps + 1) << "the default sound is the bell";
  EXPECT_TRUE(PlaySoundW(nullptr, nullptr, 0));

  const auto& calls = kx::win::PlaySoundCalls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].Name, u"MenuPopup");
  EXPECT_EQ(calls[0].Flags, SND_ALIAS | SND_ASYNC | SND_NODEFAULT | SND_NOWAIT);
  EXPECT_EQ(calls[1].Name, u"MenuCommand");
  EXPECT_FALSE(calls[2].HasName);
  kx::win::ClearPlaySoundCalls();
  EXPECT_TRUE(kx::win::PlaySoundCalls().empty());
}

} // namespace
