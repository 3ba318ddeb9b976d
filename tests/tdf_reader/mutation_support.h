// Deterministic mutations of trace files for the robustness tests: lines
// dropped, repeated, swapped, cut or damaged, and random records inserted.
#ifndef WCET_TESTS_TDF_READER_MUTATION_SUPPORT_H
#define WCET_TESTS_TDF_READER_MUTATION_SUPPORT_H

#include <random>
#include <string>
#include <vector>

namespace mutationtest {

/// The lines of `text`, each with its newline (a last line without one as it is).
std::vector<std::string> splitLines(const std::string& text);

/// The lines joined again.
std::string joinLines(const std::vector<std::string>& lines);

/// A record of a random opcode (mostly ones the reader knows, in any mode)
/// with random fields: small and huge numbers in every number form, good
/// and broken strings, stray bytes. Ends with a newline.
std::string randomRecord(std::mt19937& random);

/// Applies `count` random mutations to `lines`: drops, duplicates, swaps,
/// flipped bytes (NUL and bytes of invalid UTF-8 included), cut lines,
/// random records, "NT" and "DB"/"ED" records in odd places, lines past the
/// reader's 64,000-byte buffer, lines taken from `donor`.
void mutate(
    std::vector<std::string>& lines, const std::vector<std::string>& donor, int count, std::mt19937& random);

} // namespace mutationtest

#endif
