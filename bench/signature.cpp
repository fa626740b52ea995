// The behaviour signature: fixed seeded workloads over the card rules and the hand assistance,
// each folded into one FNV-1a 64 hash of every result it produced, with the time it took.
//
//   signature                  prints one line per workload: name, hash, results, time
//   signature --check FILE     the same, then compares every hash with FILE (one "name hash" line
//                              per workload); exits 1 when one differs, is missing or is unknown
//   signature --write FILE     writes FILE from this build (after a deliberate change of
//                              behaviour)
//
// The hashes depend only on the results: the deals come from the raw output of a seeded
// std::mt19937_64 (no distribution, no std::shuffle, whose outputs the standard leaves to the
// library), no floating point reaches a result, and no random draw of the rules or of the hand
// assistance is reached. So every build type of every compiler gives the same hashes; only the
// times differ (the match engine's workload is the exception; see matchEngine). A new workload
// is one more entry of kWorkloads and one more line of the stored file.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ai/auto_pick_up_cards.h"
#include "ai/auto_sorting_cards.h"
#include "ai/cards_highlight.h"
#include "ai/tien_len_ai_bot.h"
#include "ai/tien_len_ai_collection_overlap.h"
#include "bench/match_fingerprint_run.h"
#include "rules/card_index_converter.h"
#include "rules/tien_len_game_rule_helper.h"

namespace {

using Cards = std::vector<int>;
using TL = TienLenGameRuleHelper;

// FNV-1a 64 over the results, each int as four little-endian bytes; every list is preceded by
// its length and every result by a tag naming the operation, so results cannot run together.
class Signature {
  public:
    void tag(char t) {
        byte(static_cast<std::uint8_t>(t));
        ++results_;
    }
    void number(std::int64_t v) {
        const auto u = static_cast<std::uint64_t>(v);
        for (int i = 0; i < 8; ++i) {
            byte(static_cast<std::uint8_t>(u >> (8 * i)));
        }
    }
    void list(const Cards& cards) {
        number(static_cast<std::int64_t>(cards.size()));
        for (int c : cards) {
            number(c);
        }
    }
    void combine(const TLCombineInfo& info) {
        number(info.type);
        number(info.count);
        list(info.cards);
    }
    void text(const std::string& t) {
        number(static_cast<std::int64_t>(t.size()));
        for (char c : t) {
            byte(static_cast<std::uint8_t>(c));
        }
    }
    void map(const CombinationMap& m) {
        number(static_cast<std::int64_t>(m.size()));
        for (const auto& [key, combos] : m) {
            number(key);
            number(static_cast<std::int64_t>(combos.size()));
            for (const Cards& combo : combos) {
                list(combo);
            }
        }
    }

    std::uint64_t hash() const { return hash_; }
    std::int64_t results() const { return results_; }

  private:
    void byte(std::uint8_t b) {
        hash_ ^= b;
        hash_ *= 1099511628211ULL;
    }

    std::uint64_t hash_ = 14695981039346656037ULL;
    std::int64_t results_ = 0;
};

// Deals from the raw output of a seeded generator.
class Dealer {
  public:
    explicit Dealer(std::uint64_t seed) : rng_(seed) {}

    std::uint64_t next(std::uint64_t bound) { return rng_() % bound; }

    // Four hands of 13 (Fisher-Yates over the deck).
    std::vector<Cards> deal() {
        Cards deck(52);
        for (int i = 0; i < 52; ++i) {
            deck[static_cast<std::size_t>(i)] = i;
        }
        for (std::size_t i = deck.size() - 1; i > 0; --i) {
            std::swap(deck[i], deck[static_cast<std::size_t>(next(i + 1))]);
        }
        std::vector<Cards> hands(4);
        for (std::size_t i = 0; i < deck.size(); ++i) {
            hands[i / 13].push_back(deck[i]);
        }
        return hands;
    }

    // The hands of deal number n: four dealt hands, one of which, every fifth deal, is built to
    // a shape instead.
    std::vector<Cards> dealNumber(int n) {
        std::vector<Cards> hands = deal();
        if (n % 5 == 0) {
            hands[static_cast<std::size_t>(n % 4)] = shapedHand(n / 5);
        }
        return hands;
    }

    // A hand built to hold an instant win or a bomb of the given shape (cards distinct).
    Cards shapedHand(int shape) {
        Cards hand;
        auto add = [&hand](int card) {
            if (std::find(hand.begin(), hand.end(), card) == hand.end()) {
                hand.push_back(card);
            }
        };
        const int low = static_cast<int>(next(6));
        switch (shape % 6) {
            case 0:  // a straight from the 3 to the ace, one card a rank
                for (int r = 0; r < 12; ++r) {
                    add(r * 4 + static_cast<int>(next(4)));
                }
                break;
            case 1:  // the four 2s
                for (int s = 0; s < 4; ++s) {
                    add(48 + s);
                }
                break;
            case 2:  // five (or six) consecutive pairs
                for (int r = low; r < low + 5 + static_cast<int>(next(2)); ++r) {
                    add(r * 4);
                    add(r * 4 + 3);
                }
                break;
            case 3:  // six pairs of any ranks
                for (int k = 0; k < 6; ++k) {
                    const int r = static_cast<int>(next(13));
                    add(r * 4 + 1);
                    add(r * 4 + 2);
                }
                break;
            case 4:  // four threes of a kind
                for (int k = 0; k < 4; ++k) {
                    const int r = (low + 3 * k) % 13;
                    add(r * 4);
                    add(r * 4 + 1);
                    add(r * 4 + 2);
                }
                break;
            default:  // the four 3s, or the 3 of spades and three pairs from the 3s
                add(0);
                add(1);
                add(4);
                add(5);
                add(8);
                add(9);
                if (next(2) == 0) {
                    add(2);
                    add(3);
                }
                break;
        }
        while (hand.size() < 13) {
            add(static_cast<int>(next(52)));
        }
        return hand;
    }

  private:
    std::mt19937_64 rng_;
};

Cards strongestFirst(Cards cards) {
    std::sort(cards.begin(), cards.end(), std::greater<int>());
    return cards;
}

// Candidate plays of a hand: every single, the top pair, three and four of every rank, the
// highest straight of every length, the longest straight, every run of pairs and every four, and
// a few arbitrary subsets (most of which are no combination).
std::vector<Cards> candidatePlays(const Cards& hand, Dealer& dealer) {
    std::vector<Cards> plays;
    for (int c : hand) {
        plays.push_back({c});
    }
    const Cards sorted = strongestFirst(hand);
    for (int r = 12; r >= 0; --r) {
        Cards rank;
        for (int c : sorted) {
            if (c / 4 == r) {
                rank.push_back(c);
            }
        }
        for (std::size_t n = 2; n <= rank.size(); ++n) {
            plays.emplace_back(rank.begin(), rank.begin() + static_cast<std::ptrdiff_t>(n));
        }
    }
    for (int length = 3; length <= 12; ++length) {
        Cards s = TL::getHighestPossibleStraight(hand, length, false);
        if (!s.empty()) {
            plays.push_back(std::move(s));
        }
    }
    plays.push_back(TL::getLongestPossibleStraight(hand));
    for (const TLCombineInfo& run : TL::getAllTLStraightPairs(hand)) {
        plays.push_back(run.cards);
    }
    for (const TLCombineInfo& four : TL::getAllTLFourOfAKind(hand)) {
        plays.push_back(four.cards);
    }
    for (int k = 0; k < 6; ++k) {
        Cards subset;
        for (int c : hand) {
            if (dealer.next(4) == 0) {
                subset.push_back(c);
            }
        }
        plays.push_back(std::move(subset));
    }
    return plays;
}

// The recognised plays among the candidates.
std::vector<TLCombineInfo> recognisedPlays(const Cards& hand, Dealer& dealer, Signature& sig) {
    std::vector<TLCombineInfo> out;
    for (const Cards& play : candidatePlays(hand, dealer)) {
        const TLCombineInfo info = TL::getHighestTienLenCombination(play);
        sig.tag('r');
        sig.combine(info);
        if (info.type != TLHandCard::NONE) {
            out.push_back(info);
        }
    }
    return out;
}

// The card rules: numbering, recognition, comparison with the chops, can-beat tests, instant
// wins and bomb decompositions.
void cardRules(Signature& sig) {
    Dealer dealer(20240601);
    for (int deal = 0; deal < 4000; ++deal) {
        const std::vector<Cards> hands = dealer.dealNumber(deal);
        std::vector<std::vector<TLCombineInfo>> plays;
        for (const Cards& hand : hands) {
            const Cards global = CardIndexConverter::convertServerIndexesToClientIndexes(hand);
            sig.tag('g');
            sig.list(TL::sortCardsByIndexASC(global));
            sig.tag('s');
            sig.list(CardIndexConverter::convertClientIndexesToServerIndexes(global));
            for (bool firstGame : {true, false}) {
                sig.tag('w');
                sig.combine(TL::getInstanceWinTienLenCombination(hand, firstGame));
            }
            sig.tag('p');
            for (const TLCombineInfo& run : TL::getAllTLStraightPairs(hand)) {
                sig.combine(run);
            }
            sig.tag('f');
            for (const TLCombineInfo& four : TL::getAllTLFourOfAKind(hand)) {
                sig.combine(four);
            }
            sig.tag('6');
            sig.list(TL::getMBSixPairs(hand));
            plays.push_back(recognisedPlays(hand, dealer, sig));
        }
        for (std::size_t a = 0; a < hands.size(); ++a) {
            for (std::size_t b = 0; b < hands.size(); ++b) {
                if (a == b) {
                    continue;
                }
                for (const TLCombineInfo& table : plays[b]) {
                    TLCombineInfo t = table;
                    Cards h = hands[a];
                    sig.tag('c');
                    sig.number(TL::hasCombineToCatch(t, h) ? 1 : 0);
                    for (const TLCombineInfo& mine : plays[a]) {
                        sig.tag('x');
                        sig.number(TL::compareHandCombine(mine, table));
                    }
                }
            }
        }
    }
}

// The hand assistance: decomposition, display sort, highlight, catching plays and tap-to-select.
void handAssistance(Signature& sig) {
    Dealer dealer(19700101);
    for (int deal = 0; deal < 2000; ++deal) {
        const std::vector<Cards> hands = dealer.dealNumber(deal);
        std::vector<CombinationMap> maps;
        for (const Cards& hand : hands) {
            maps.push_back(TienLenAiBot::getCombinations(hand));
            sig.tag('d');
            sig.map(maps.back());
            sig.number(TienLenAiBot::countCombinations(maps.back()));
        }
        for (std::size_t a = 0; a < hands.size(); ++a) {
            const Cards& hand = hands[a];
            const Cards mine = strongestFirst(hand);
            for (int mode : {0, 1}) {
                for (int flag : {0, 1}) {
                    sig.tag('o');
                    sig.list(AutoSortingCards::run(hand, mode, flag));
                }
            }
            const Cards shown = AutoSortingCards::run(hand, 1, 0);
            Cards copy = hand;
            const CombinationMap special = TienLenAiCollectionOverlap::findSpecial(copy, false);
            sig.tag('h');
            sig.list(CardsHighlight::getListCardsHighlight(hand, {}));

            // The tables: every combination the next player's hand falls into.
            const CombinationMap& next = maps[(a + 1) % hands.size()];
            std::vector<TLCombineInfo> tables;
            for (const auto& [key, combos] : next) {
                for (const Cards& combo : combos) {
                    tables.push_back(TL::getHighestTienLenCombination(combo));
                }
            }
            for (const TLCombineInfo& table : tables) {
                sig.tag('H');
                sig.list(CardsHighlight::getListCardsHighlight(hand, table.cards));
                for (bool highest : {false, true}) {
                    sig.tag('k');
                    sig.list(TienLenAiBot::findCardsToCatch(table, mine, highest));
                }
                sig.tag('b');
                sig.list(TienLenAiBot::catchSpecialCombination(table, hand, special));
                sig.tag('y');
                sig.number(TienLenAiBot::hasCardToCatch(table.type, table.cards, maps[a]) ? 1 : 0);
            }

            // Tap-to-select: every card tapped alone and next to the card before it on screen,
            // on an empty table and against the first tables.
            for (std::size_t i = 0; i < shown.size(); ++i) {
                const int tapped = shown[i];
                for (int sortMode : {0, 1}) {
                    sig.tag('t');
                    sig.list(AutoPickUpCards::run(sortMode, tapped, shown, {}, {tapped}));
                }
                if (i > 0) {
                    sig.tag('T');
                    sig.list(AutoPickUpCards::run(1, tapped, shown, {}, {shown[i - 1], tapped}));
                }
                for (std::size_t t = 0; t < tables.size() && t < 4; ++t) {
                    sig.tag('a');
                    sig.list(AutoPickUpCards::run(0, tapped, shown, tables[t].cards, {tapped}));
                }
            }
        }
    }
}

// The match engine: seeded whole matches through the message road (bench/match_fingerprint_run),
// every message the screens receive. Unlike the workloads above it runs the engine's random
// draws (std::uniform_int_distribution, generate_canonical) and single-precision timings, so its
// hash holds for every build type of this toolchain's standard library, not across libraries.
void matchEngine(Signature& sig) {
    const match_bench::FingerprintRun run =
        match_bench::runMatches(500, [&sig](const std::string& message) {
            sig.tag('m');
            sig.text(message);
        });
    sig.tag('M');
    sig.number(run.matches);
    sig.number(run.problems);
}

struct Workload {
    const char* name;
    void (*run)(Signature&);
};

const Workload kWorkloads[] = {
    {"card_rules", &cardRules},
    {"hand_assistance", &handAssistance},
    {"match_engine", &matchEngine},
};

std::string hex(std::uint64_t v) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

std::map<std::string, std::string> readStored(const std::string& path, bool& ok) {
    std::map<std::string, std::string> stored;
    std::ifstream in(path);
    ok = static_cast<bool>(in);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name;
        std::string hash;
        if (fields >> name >> hash && name[0] != '#') {
            stored[name] = hash;
        }
    }
    return stored;
}

int usage() {
    std::fprintf(stderr, "usage: signature [--check FILE | --write FILE]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode;
    std::string path;
    if (argc == 3 &&
        (std::strcmp(argv[1], "--check") == 0 || std::strcmp(argv[1], "--write") == 0)) {
        mode = argv[1];
        path = argv[2];
    } else if (argc != 1) {
        return usage();
    }

    std::map<std::string, std::string> computed;
    for (const Workload& w : kWorkloads) {
        Signature sig;
        const auto start = std::chrono::steady_clock::now();
        w.run(sig);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        computed[w.name] = hex(sig.hash());
        std::printf("%-16s %s  %lld results  %.0f ms\n", w.name, computed[w.name].c_str(),
                    static_cast<long long>(sig.results()), ms);
    }

    if (mode == "--write") {
        std::ofstream out(path);
        out << "# Behaviour signature: one line per workload, \"name hash\" "
               "(bench/signature.cpp).\n";
        for (const Workload& w : kWorkloads) {
            out << w.name << ' ' << computed[w.name] << '\n';
        }
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("written to %s\n", path.c_str());
        return 0;
    }
    if (mode == "--check") {
        bool readable = false;
        const std::map<std::string, std::string> stored = readStored(path, readable);
        if (!readable) {
            std::fprintf(stderr, "cannot read %s\n", path.c_str());
            return 1;
        }
        int differing = 0;
        for (const auto& [name, hash] : computed) {
            auto it = stored.find(name);
            if (it == stored.end()) {
                std::printf("%s: no stored hash in %s\n", name.c_str(), path.c_str());
                ++differing;
            } else if (it->second != hash) {
                std::printf("%s: hash %s, stored %s\n", name.c_str(), hash.c_str(),
                            it->second.c_str());
                ++differing;
            }
        }
        for (const auto& [name, hash] : stored) {
            if (computed.find(name) == computed.end()) {
                std::printf("%s: stored in %s but not computed here\n", name.c_str(), path.c_str());
                ++differing;
            }
        }
        if (differing > 0) {
            std::printf("signature: %d workload(s) differ from %s\n", differing, path.c_str());
            return 1;
        }
        std::printf("signature: every workload matches %s\n", path.c_str());
    }
    return 0;
}
