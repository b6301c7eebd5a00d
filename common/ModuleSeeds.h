// The one-byte seeds that scramble each kind of stored module data. The module-data
// compiler writes with them and the engine reads with them, so both include this header.
#pragma once

constexpr unsigned char kActionFileSeed = 0x5D;
constexpr unsigned char kMessagesSeed = 0xA7;
constexpr unsigned char kIdentitySeed = 0x3C;
