#!/usr/bin/env python3
"""Rough balance check of the content: plays many simplified campaigns and prints who wins.

The model follows the vote rules of the game (share changes scaled by the room
to the cap, taken from the others in proportion) with a scripted player whose
mini-game results are drawn around a skill percentage: each day a rally and a
penalty event in the current city when the budget allows, then a bus trip to
the next most populous city, every third day a TV debate instead, every
"nextLawDay" days a law, and the board meetings. Rival parties visit cities by
their "visitVotes". Buildings, staff rooms, vice presidents and surveys are
left out, so real play is somewhat easier than this.

    python3 scripts/content/simulate_campaign.py [RUNS]
"""
import json
import os
import random
import sys

CONTENT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content"))


def load(name):
    with open(os.path.join(CONTENT, name), encoding="utf-8") as f:
        return json.load(f)


def campaign(content, map_doc, player, skill, seed):
    rnd = random.Random(seed)
    common, games = content["commonParams"], map_doc["miniGames"]
    cap = common["maxVotesLimit"]
    shares = {name: dict(city["votes"]) for name, city in map_doc["cities"].items()}
    for city in shares.values():
        city.setdefault(player, 0.0)
    total_pop = sum(c["pop"] for c in map_doc["cities"].values())
    weight = {name: c["pop"] / total_pop for name, c in map_doc["cities"].items()}

    def add_votes(party, votes, effect, city):
        s = shares[city].get(party, 0.0)
        delta = ((cap - s) if votes > 0 else s) * votes * 0.01 * effect * 0.01
        shares[city][party] = s + delta
        if s < 100:
            for other in shares[city]:
                if other != party:
                    shares[city][other] -= delta * shares[city][other] / (100 - s)

    def add_votes_everywhere(party, votes, effect):
        for city in shares:
            add_votes(party, votes, effect, city)

    def result(spread):
        return min(100.0, max(0.0, rnd.gauss(skill, spread)))

    route = sorted(shares, key=lambda c: -map_doc["cities"][c]["pop"])
    office_income = map_doc["cityItemsEffects"]["office"]["budget"][0]
    budget, offices, here, stop = common["startBudget"], {"ANKARA"}, "ANKARA", 0
    visited = {tag: set() for tag in content["parties"]}
    total_days = common["totalDays"]
    for days_left in range(total_days - 1, -1, -1):
        budget += common["budgetForAd"]  # one rewarded video a day
        if here not in offices and budget >= 120:
            budget -= 80
            offices.add(here)
        for event, spread in (("meeting", 12), ("penalty", 15)):
            if budget >= games[event]["price"]:
                budget -= games[event]["price"]
                add_votes(player, 2 * result(spread) - 100, games[event]["effect"], here)
        if days_left % common["nextLawDay"] == 0:
            add_votes_everywhere(player, 100 if rnd.random() < skill / 100 else -100, games["law"]["effect"])
        elif days_left % 3 == 0:
            add_votes_everywhere(player, 2 * result(12) - 100, games["TV"]["effect"])
        elif budget >= 20:
            budget -= 20
            stop += 1
            here = route[stop % len(route)]
            add_votes(player, 2 * result(12) - 100, games["visit"]["effect"], here)
        if days_left in common["boardDays"]:
            add_votes_everywhere(player, 2 * result(12) - 100, games["board"]["effect"])
        budget += office_income * len(offices)
        for tag, party in content["parties"].items():
            if tag == player:
                continue
            visit = party["behaviour"]["visitVotes"]
            if rnd.uniform(0, 100) < visit["odds"]:
                candidates = [c for c in visit.get("cities", list(shares)) if c not in visited[tag]]
                if candidates:
                    city = rnd.choice(candidates)
                    add_votes(tag, rnd.uniform(visit["min"], visit["max"]), 100, city)
                    visited[tag].add(city)
    return {tag: sum(shares[c].get(tag, 0) * weight[c] for c in shares) for tag in shares["ANKARA"]}


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 20
    content, map_doc = load("ContentsData.json"), load("Map.json")
    for player in ["CUSTOM"] + list(content["parties"]):
        for skill in (55, 70, 85):
            results = [campaign(content, map_doc, player, skill, seed) for seed in range(runs)]
            wins = sum(1 for r in results if max(r, key=r.get) == player)
            mean = {tag: round(sum(r[tag] for r in results) / runs, 1) for tag in results[0]}
            print(f"{player:7} skill {skill}: wins {wins:3}/{runs}  mean shares {mean}")


if __name__ == "__main__":
    main()
