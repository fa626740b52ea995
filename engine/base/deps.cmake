# Link dependencies of tl_engine_io: SQLite for the key-value store, OpenSSL's libcrypto for
# Base64 (and message digests).
find_package(SQLite3 REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
target_link_libraries(tl_engine_io PUBLIC SQLite::SQLite3 OpenSSL::Crypto)
