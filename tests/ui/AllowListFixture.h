// The allow list of the tests: their key, a domain.dat fixture and records made as
// the platform makes them (portable).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "net/AesCipher.h"

namespace htmltest {

const BYTE kTestKey[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

// domain.dat of two records, "allowed.example" and "Second.Example", enciphered with
// kTestKey by an independent AES, and two bytes of a third record that never came.
const char kDomainDat130[] =
    "45c94846d10604a6fa3f26688f41c632c6a13b37878f5b826f4f8162a1c8d879"
    "c6a13b37878f5b826f4f8162a1c8d879c6a13b37878f5b826f4f8162a1c8d879"
    "6b0c1c261ac87fa4f91d92cd800dd4f9c6a13b37878f5b826f4f8162a1c8d879"
    "c6a13b37878f5b826f4f8162a1c8d879c6a13b37878f5b826f4f8162a1c8d879"
    "5aa5";

// One 64-byte record as the platform writes it.
inline std::vector<uint8_t> Record(const std::string& host, const BYTE* key = kTestKey) {
  std::vector<uint8_t> rec(64, 0);
  memcpy(rec.data(), host.data(), host.size() < rec.size() ? host.size() : rec.size());
  CAesCipher cipher;
  cipher.SetKey(key, 128);
  for (int b = 0; b < 64; b += 16) cipher.EncryptBlock(&rec[b], &rec[b]);
  return rec;
}

}  // namespace htmltest
