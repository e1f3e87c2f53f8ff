# Copies the text file FROM to TO with Windows line endings (CR LF), whatever
# it had: cmake -DFROM=... -DTO=... -P crlf_copy.cmake
file(READ "${FROM}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${TO}" "${text}")
