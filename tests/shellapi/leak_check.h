// Every shell test ends with the allocator's blocks and the counted objects
// back where they began.
#pragma once

#include <gtest/gtest.h>

#include "shellapi/shell.h"
#include "winapi/unknown.h"

class LeakCheckedTest : public ::testing::Test {
 protected:
  void TearDown() override {
    EXPECT_EQ(ShellMallocLiveBlocks(), blocks_) << "item ID lists or names not freed";
    EXPECT_EQ(ComObjectsAlive(), objects_) << "counted references not given back";
  }

 private:
  std::size_t blocks_ = ShellMallocLiveBlocks();
  long objects_ = ComObjectsAlive();
};
