#pragma once

// The ids of the texts the screens show, in the text table (localize.json, TextManager): one name
// per id. Ids that run in order (the rule names, the table sizes, the special hands, the ladder's
// notices) are read from the first of the run plus an offset, as the comments say.
namespace text_id {

// Answers and common buttons.
inline constexpr int kYes = 1;
inline constexpr int kNo = 2;
inline constexpr int kLeave = 3;
inline constexpr int kContinue = 11;
inline constexpr int kRatingLater = 58;
inline constexpr int kUpdateLater = 84;
inline constexpr int kCancel = 125;
inline constexpr int kGotIt = 143;
inline constexpr int kLearnMore = 144;

// Room information.
inline constexpr int kBetTitle = 5;
inline constexpr int kRuleTitle = 6;

// Connection, videos and notices.
inline constexpr int kOutOfMoney = 7;
inline constexpr int kNoInternet = 8;
inline constexpr int kNoInternetForVideo = 9;
inline constexpr int kNoVideoReady = 10;
inline constexpr int kNotAvailable = 66;
inline constexpr int kVideoLimit = 300;
inline constexpr int kForceQuitCharge = 302;  // {0}: the money taken
inline constexpr int kDefaultPlayerName = 320;
inline constexpr int kRecordRepaired = 340;
inline constexpr int kRecordStartedAnew = 341;
inline constexpr int kRecordNotSaved = 342;

// Bonuses and rewards.
inline constexpr int kTomorrow = 13;
inline constexpr int kGetNow = 14;
inline constexpr int kHourlyGift = 26;
inline constexpr int kWatchVideoForMoney = 27;
inline constexpr int kWelcome = 50;  // {0}: the game's name
inline constexpr int kWelcomeBack = 51;
inline constexpr int kVideoRewards = 83;
inline constexpr int kRewardReceived = 88;

// Settings and profile.
inline constexpr int kVietnamese = 15;
inline constexpr int kEnglish = 16;
inline constexpr int kLanguage = 17;
inline constexpr int kSound = 18;
inline constexpr int kSoundEffects = 19;
inline constexpr int kMusic = 20;
inline constexpr int kSettings = 21;
inline constexpr int kProfile = 22;
inline constexpr int kMatchesPlayed = 23;
inline constexpr int kMatchesWon = 24;
inline constexpr int kWinRate = 25;
inline constexpr int kQuitQuestion = 48;
inline constexpr int kQuit = 49;
inline constexpr int kMoreGames = 59;
inline constexpr int kEdit = 111;
inline constexpr int kPrivacyPolicy = 114;
inline constexpr int kShareGame = 115;
inline constexpr int kRateUs = 116;
inline constexpr int kVersion = 117;       // {0}: the version, {1}: the developer
inline constexpr int kShareMessage = 113;  // {0}: the game, {1}: the link

// Places, tables and bets.
inline constexpr int kTwoPlayerTables = 28;  // the city titles run 28..31 for cities 1..4
inline constexpr int kThreePlayerTables = 29;
inline constexpr int kFourPlayerTables = 30;
inline constexpr int kJackpotTables = 31;
inline constexpr int kPlayNow = 32;
inline constexpr int kRule = 33;
inline constexpr int kTable = 34;
inline constexpr int kLuckyBonusChance = 35;
inline constexpr int kNotEnoughMoney = 36;
inline constexpr int kConfirmBuyTable = 126;
inline constexpr int kBuy = 127;
inline constexpr int kFlyNow = 128;
inline constexpr int kChooseBet = 129;
inline constexpr int kTableShop = 130;
inline constexpr int kBuyEarlierTableFirst = 131;
inline constexpr int kBetNeeds = 132;  // {0}: the money a bet level needs
inline constexpr int kBetMax = 133;
inline constexpr int kJackpotTableNeeds = 138;   // {0}: the money the jackpot table needs
inline constexpr int kMoneyToKeepPlaying = 140;  // {0}: the money the table needs
inline constexpr int kJackpotExplain = 141;
inline constexpr int kJackpotTableExplain = 142;
inline constexpr int kBonusChance = 148;  // {0}: the bonus, {1}: its chance
inline constexpr int kTableLocked = 301;

// Leaderboards, sign-in and more games.
inline constexpr int kSignInForLeaderboards = 37;
inline constexpr int kSignedIn = 38;
inline constexpr int kNotSignedIn = 39;
inline constexpr int kSignOut = 40;
inline constexpr int kLeaderboards = 42;
inline constexpr int kBillionaireClub = 43;
inline constexpr int kMillionaireClub = 44;
inline constexpr int kLevelClub = 45;
inline constexpr int kFree = 46;
inline constexpr int kGet = 47;
inline constexpr int kMoreGamesTitle = 60;
inline constexpr int kInstall = 61;
inline constexpr int kOpen = 62;
inline constexpr int kPlaying = 63;
inline constexpr int kComingSoon = 64;
inline constexpr int kByDeveloper = 118;  // {0}: the developer

// The rating prompt.
inline constexpr int kRatingTitle = 52;  // {0}: the game's name
inline constexpr int kRatingContent = 53;
inline constexpr int kThankYou = 54;
inline constexpr int kThanksForFeedback = 55;
inline constexpr int kThanksForRating = 56;
inline constexpr int kSubmit = 57;

// The video-reward ladder.
inline constexpr int kLadderStep = 67;  // {0}: the step's number
inline constexpr int kLuckyBox = 68;
inline constexpr int kUpTo = 69;
inline constexpr int kClaim = 70;
inline constexpr int kWatchToClaim = 71;
inline constexpr int kClaimed = 72;
inline constexpr int kLadderReward = 73;
inline constexpr int kLadderNoticeFirst = 74;  // the six notices run 74..79
inline constexpr int kResetsIn = 80;
inline constexpr int kOpenBox = 81;
inline constexpr int kSkipWait = 121;
inline constexpr int kWatchForReward = 122;    // {0}: the reward
inline constexpr int kWatchForLuckyBox = 123;  // {0}: the box's top reward
inline constexpr int kWatch = 124;

// The update suggestion.
inline constexpr int kUpdate = 85;
inline constexpr int kUpdateContent = 86;

// The mailbox.
inline constexpr int kMailbox = 87;
inline constexpr int kNoMail = 89;
inline constexpr int kMailRead = 90;
inline constexpr int kMailUpdate = 91;
inline constexpr int kMailClaim = 92;
inline constexpr int kMailGo = 93;
inline constexpr int kMailShare = 94;
inline constexpr int kDay = 95;
inline constexpr int kDays = 96;
inline constexpr int kHour = 97;
inline constexpr int kHours = 98;
inline constexpr int kMinute = 99;
inline constexpr int kMinutes = 100;
inline constexpr int kSecond = 101;
inline constexpr int kSeconds = 102;
inline constexpr int kTimeAgo = 103;  // {0}: the count, {1}: the unit
inline constexpr int kEndsAt = 104;   // {0}: the date
inline constexpr int kDate = 105;     // {0}-{1}-{2}: year, month, day

// The avatar board.
inline constexpr int kChoosePicture = 107;
inline constexpr int kSave = 108;
inline constexpr int kDevice = 109;
inline constexpr int kSaveChanges = 110;

// The gameplay screen.
inline constexpr int kSort = 106;
inline constexpr int kJackpot = 134;
inline constexpr int kRound = 135;
inline constexpr int kRoundNumber = 136;  // {0}: the round
inline constexpr int kRoundBegins = 137;  // {0}: the round
inline constexpr int kJackpotRoundUnderWay = 139;
inline constexpr int kJackpotRoundBegun = 145;
inline constexpr int kLeaveAfterMatch = 146;
inline constexpr int kBonus = 147;
inline constexpr int kPassMark = 151;
inline constexpr int kStuckWithTwos = 152;
inline constexpr int kStuckWithFourPairs = 153;
inline constexpr int kStuckWithThreePairs = 154;
inline constexpr int kStuckWithFourOfAKind = 155;
inline constexpr int kSpecialHandFirst = 157;  // the special hands 7..13 run 157..163
inline constexpr int kPlayNotAllowed = 164;
inline constexpr int kFrozen = 180;
inline constexpr int kFirstPlayMustHold = 181;  // {0}: the card
inline constexpr int kChangeBet = 182;
inline constexpr int kContinueAtTable = 183;
inline constexpr int kPassButton = 184;
inline constexpr int kPlay = 185;

// The money rules page.
inline constexpr int kRuleClassic = 177;  // the three rules run 177..179
inline constexpr int kMoneyRules = 194;
inline constexpr int kInstantWins = 197;
inline constexpr int kCardsLeftInHand = 198;
inline constexpr int kFrozenPlayer = 199;
inline constexpr int kChops = 200;
inline constexpr int kPlaces = 201;
inline constexpr int kInstantThreeSpadePairs = 202;
inline constexpr int kInstantFourThrees = 203;
inline constexpr int kInstantFourTriples = 204;
inline constexpr int kInstantSixPairs = 205;
inline constexpr int kInstantFivePairsInARow = 206;
inline constexpr int kInstantFourTwos = 207;
inline constexpr int kInstantDragon = 208;
inline constexpr int kLeftRedTwo = 209;
inline constexpr int kLeftBlackTwo = 210;
inline constexpr int kLeftThreePairs = 211;
inline constexpr int kLeftFourOfAKind = 212;
inline constexpr int kLeftFourPairs = 213;
inline constexpr int kChopRedTwo = 214;
inline constexpr int kChopBlackTwo = 215;
inline constexpr int kChopWithThreePairs = 216;
inline constexpr int kChopWithFourOfAKind = 217;
inline constexpr int kChopWithFourPairs = 218;
inline constexpr int kTwoPlayers = 220;  // the table sizes run 220..222 for 2..4 players
inline constexpr int kPerCard = 223;     // {0}: the multiple
inline constexpr int kFirstPlace = 224;
inline constexpr int kSecondPlace = 225;
inline constexpr int kThirdPlace = 226;
inline constexpr int kLastPlace = 227;

}  // namespace text_id
