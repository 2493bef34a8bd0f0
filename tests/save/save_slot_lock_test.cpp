// The data folder's lock: one holder at a time, free again once released, and a folder where no
// lock file can be made is told apart from a folder another copy holds.

#include "save/save_slot_lock.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

TEST(SaveSlotLock, OneHolderAtATime) {
    QTemporaryDir dir;
    const QString path = dir.filePath("quorvane.lock");
    SaveSlotLock first(path);
    SaveSlotLock second(path);
    EXPECT_EQ(first.acquire(), SaveSlotLock::State::Held);
    EXPECT_EQ(first.acquire(), SaveSlotLock::State::Held);  // already its own
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(second.acquire(), SaveSlotLock::State::HeldByAnother);
    EXPECT_FALSE(second.is_held());
    first.release();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(second.acquire(), SaveSlotLock::State::Held);
    EXPECT_EQ(first.acquire(), SaveSlotLock::State::HeldByAnother);
}

TEST(SaveSlotLock, NoLockFileCanBeMadeInAFolderThatIsNotThere) {
    QTemporaryDir dir;
    SaveSlotLock lock(dir.filePath("missing/quorvane.lock"));
    EXPECT_EQ(lock.acquire(), SaveSlotLock::State::Unavailable);
    EXPECT_FALSE(lock.is_held());
}
