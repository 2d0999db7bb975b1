/*
 * Sorts by score, highest first; records with equal scores compare as equivalent.
 */
#include "Highscore/HighscoreRecord.h"

bool highscoreSort(const HighscoreRecord& a, const HighscoreRecord& b)
{
    return a.score > b.score;
}
