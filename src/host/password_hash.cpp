#include "host/password_hash.h"

#include <nettle/base64.h>
#include <nettle/nettle-meta.h>

#include <cstdio>
#include <random>
#include <vector>

#include "runtime/text.h"

namespace host {
namespace {

const nettle_hash* HashNamed(const std::string& name) {
    if (name == "SHA-512") return &nettle_sha512;
    if (name == "SHA-384") return &nettle_sha384;
    if (name == "SHA-256") return &nettle_sha256;
    if (name == "SHA-1") return &nettle_sha1;
    return nullptr;
}

std::string Base64(const std::string& bytes) {
    std::string out(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
    base64_encode_raw(reinterpret_cast<char*>(out.data()), bytes.size(),
                      reinterpret_cast<const uint8_t*>(bytes.data()));
    return out;
}

bool Unbase64(const std::string& text, std::string& out) {
    base64_decode_ctx ctx;
    base64_decode_init(&ctx);
    out.assign(BASE64_DECODE_LENGTH(text.size()), '\0');
    size_t length = out.size();
    if (!base64_decode_update(&ctx, &length, reinterpret_cast<uint8_t*>(out.data()), text.size(),
                              text.data()) ||
        !base64_decode_final(&ctx))
        return false;
    out.resize(length);
    return true;
}

// The password as UTF-16LE, which the hash is taken over.
std::string Utf16Le(const std::string& password) {
    std::string out;
    for (char32_t cp : runtime::Decode(password)) {
        auto put = [&](uint32_t u) {
            out.push_back(char(u & 0xFF));
            out.push_back(char(u >> 8));
        };
        if (cp >= 0x10000) {
            put(0xD800 + ((cp - 0x10000) >> 10));
            put(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            put(uint32_t(cp));
        }
    }
    return out;
}

// H0 = H(salt + password), then Hn = H(Hn-1 + n as 32-bit little-endian).
std::string Iterate(const nettle_hash& h, const std::string& salt, const std::string& password,
                    uint32_t spinCount) {
    std::vector<uint8_t> ctx(h.context_size);
    std::string digest(h.digest_size, '\0');
    auto* d = reinterpret_cast<uint8_t*>(digest.data());
    h.init(ctx.data());
    h.update(ctx.data(), salt.size(), reinterpret_cast<const uint8_t*>(salt.data()));
    const std::string utf16 = Utf16Le(password);
    h.update(ctx.data(), utf16.size(), reinterpret_cast<const uint8_t*>(utf16.data()));
    h.digest(ctx.data(), h.digest_size, d);
    for (uint32_t i = 0; i < spinCount; ++i) {
        const uint8_t it[4] = {uint8_t(i), uint8_t(i >> 8), uint8_t(i >> 16), uint8_t(i >> 24)};
        h.init(ctx.data());
        h.update(ctx.data(), h.digest_size, d);
        h.update(ctx.data(), 4, it);
        h.digest(ctx.data(), h.digest_size, d);
    }
    return digest;
}

}  // namespace

std::string LegacyPasswordHash(const std::string& password) {
    for (unsigned char c : password)
        if (c >= 0x80) return "";
    if (password.empty()) return "";
    uint32_t hash = 0;
    for (auto it = password.rbegin(); it != password.rend(); ++it) {
        hash = ((hash >> 14) & 1) | ((hash << 1) & 0x7FFF);
        hash ^= uint8_t(*it);
    }
    hash = ((hash >> 14) & 1) | ((hash << 1) & 0x7FFF);
    hash ^= uint32_t(password.size()) ^ 0xCE4B;
    char text[8];
    std::snprintf(text, sizeof text, "%04X", hash & 0xFFFF);
    return text;
}

PasswordHash HashPassword(const std::string& password, uint32_t spinCount) {
    PasswordHash out;
    if (password.empty()) return out;
    std::random_device random;
    std::string salt(16, '\0');
    for (char& c : salt) c = char(random() & 0xFF);
    out.algorithm = "SHA-512";
    out.salt = Base64(salt);
    out.spinCount = spinCount;
    out.hash = Base64(Iterate(nettle_sha512, salt, password, spinCount));
    out.legacy = LegacyPasswordHash(password);
    return out;
}

bool CheckPassword(const PasswordHash& stored, const std::string& password) {
    if (stored.Empty()) return true;
    if (!stored.algorithm.empty()) {
        const nettle_hash* h = HashNamed(stored.algorithm);
        std::string salt, hash;
        if (!h || !Unbase64(stored.salt, salt) || !Unbase64(stored.hash, hash)) return false;
        return Iterate(*h, salt, password, stored.spinCount) == hash;
    }
    // Only the legacy value: the file format compares it for any password, ASCII or not.
    std::string legacy = LegacyPasswordHash(password);
    return !legacy.empty() && runtime::UCase(legacy) == runtime::UCase(stored.legacy);
}

}  // namespace host
