#!/usr/bin/env bash
# A headless run of the game writes both analytics files in its data folder as JSON lines that
# jq reads, and the configured attribution dev key is in no file there and in none of its output.
#   analytics_files_test.sh <ragdoll-puzzle binary> <scratch folder>
set -euo pipefail
game=$1
data=$2
rm -rf "$data"
mkdir -p "$data"
"$game" --headless --frames 600 --data-dir "$data" >"$data.log" 2>&1
for file in analytics_events.jsonl attribution_events.jsonl; do
  test -s "$data/$file" || { echo "missing or empty: $file"; exit 1; }
  jq -e -s 'length > 0 and all(.[]; type == "object" and has("call"))' "$data/$file" >/dev/null ||
    { echo "jq cannot read $file"; exit 1; }
done
jq -e -s 'any(.[]; .call == "init" and .dev_key_set == true)' \
  "$data/attribution_events.jsonl" >/dev/null || { echo "the attribution service was not set up"; exit 1; }
key=$(jq -r '.gameConfigs[] | select(."$type" == "Core.Analytics.AnalyticConfig") |
  .appsflyerDevKeyAndroid' content/Resources/GameConfigs/ZQXConfig.json)
test -n "$key" || { echo "no configured dev key"; exit 1; }
if grep -rqF -- "$key" "$data" "$data.log"; then
  echo "the dev key was written"
  exit 1
fi
rm -rf "$data" "$data.log"
