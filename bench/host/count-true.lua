-- Counts the answers "true" over every wrk thread and prints "TRUE <count>" at the end.
local threads = {}

function setup(thread)
  table.insert(threads, thread)
end

function init(args)
  trues = 0
end

function response(status, headers, body)
  if status == 200 and body == "true" then
    trues = trues + 1
  end
end

function done(summary, latency, requests)
  local total = 0
  for _, thread in ipairs(threads) do
    total = total + thread:get("trues")
  end
  io.write(string.format("TRUE %d\n", total))
end
