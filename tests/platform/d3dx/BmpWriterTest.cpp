/*
 * Checks an encoded bitmap byte by byte: the bottom row comes first, pixels lose their fourth byte
 * and rows fill up to four bytes.
 */
#include "platform/d3dx/BmpWriter.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

TEST(BmpWriterTest, RowsAreTurnedOverAndPadded) {
    const std::string sPixels = "BGR.bgr.";
    EXPECT_EQ(plat::EncodeBmp(1, 2, std::as_bytes(std::span(sPixels))),
              "BM\x3e\0\0\0\0\0\0\0\x36\0\0\0"
              "\x28\0\0\0\1\0\0\0\2\0\0\0\1\0\x18\0\0\0\0\0\x08\0\0\0"s +
                  std::string(16, '\0') + "bgr\0BGR\0"s);
}

} // namespace
