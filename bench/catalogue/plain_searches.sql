-- The benchmark's search cases as the plain SQL a developer would write over the catalogue's tables
-- (joins, LIKE for these ASCII texts, the planner choosing the order), each the whole answer in the
-- order the catalogue gives it: capture date, then the name without regard to case, then the id.
-- bench_catalogue's naive peer and commands.sh run them (the sqlite3 shell); the service must give
-- the same ids in the same order. One statement a line after its "-- case N:" line.
-- case 0: a keyword with the keywords below it
SELECT DISTINCT i.id FROM item i JOIN photo p ON p.item_id = i.id JOIN photo_keyword pk ON pk.item_id = i.id JOIN keyword k ON k.id = pk.keyword_id WHERE i.type = 2 AND (i.flags & 5) = 0 AND (k.path = 'Topic2|Subject7|Keyword0' OR k.path LIKE 'Topic2|Subject7|Keyword0|%') ORDER BY p.capture_date, i.name COLLATE NOCASE, i.id;
-- case 1: an album's members
SELECT DISTINCT i.id FROM item i JOIN photo p ON p.item_id = i.id JOIN album_member am ON am.item_id = i.id JOIN item a ON a.id = am.album_id WHERE a.type = 3 AND a.name = 'Album 007' AND i.type = 2 AND (i.flags & 5) = 0 ORDER BY p.capture_date, i.name COLLATE NOCASE, i.id;
-- case 2: the name contains "_00777"
SELECT i.id FROM item i JOIN photo p ON p.item_id = i.id WHERE i.type = 2 AND (i.flags & 5) = 0 AND i.name LIKE '%\_00777%' ESCAPE '\' ORDER BY p.capture_date, i.name COLLATE NOCASE, i.id;
-- case 3: the city contains "place 17"
SELECT i.id FROM item i JOIN photo p ON p.item_id = i.id WHERE i.type = 2 AND (i.flags & 5) = 0 AND json_extract(p.props, '$.city') LIKE '%place 17%' ORDER BY p.capture_date, i.name COLLATE NOCASE, i.id;
-- case 4: a capture year (2018, both days whole, the wall clock read as UTC)
SELECT i.id FROM item i JOIN photo p ON p.item_id = i.id WHERE i.type = 2 AND (i.flags & 5) = 0 AND p.capture_date BETWEEN 1514764800 AND 1546300799 ORDER BY p.capture_date, i.name COLLATE NOCASE, i.id;
-- case 5: a topic's keywords, a capture year and a rating of at least 3
SELECT DISTINCT i.id FROM item i JOIN photo p ON p.item_id = i.id JOIN photo_keyword pk ON pk.item_id = i.id JOIN keyword k ON k.id = pk.keyword_id WHERE i.type = 2 AND (i.flags & 5) = 0 AND (k.path = 'Topic1' OR k.path LIKE 'Topic1|%') AND p.capture_date BETWEEN 1514764800 AND 1546300799 AND p.rating >= 3 ORDER BY p.capture_date, i.name COLLATE NOCASE, i.id;
-- case 6: ten capture years (2015 to 2024) and a rating of at least 4
SELECT i.id FROM item i JOIN photo p ON p.item_id = i.id WHERE i.type = 2 AND (i.flags & 5) = 0 AND p.capture_date BETWEEN 1420070400 AND 1735689599 AND p.rating >= 4 ORDER BY p.capture_date, i.name COLLATE NOCASE, i.id;
-- case 7: the record's country is "Country 5"
SELECT i.id FROM item i JOIN photo p ON p.item_id = i.id WHERE i.type = 2 AND (i.flags & 5) = 0 AND json_extract(p.props, '$.country') LIKE 'Country 5' ORDER BY p.capture_date, i.name COLLATE NOCASE, i.id;
-- case 8: the record's state is "State 17"
SELECT i.id FROM item i JOIN photo p ON p.item_id = i.id WHERE i.type = 2 AND (i.flags & 5) = 0 AND json_extract(p.props, '$.state') LIKE 'State 17' ORDER BY p.capture_date, i.name COLLATE NOCASE, i.id;
-- case 9: the record's camera model is "Model17"
SELECT i.id FROM item i JOIN photo p ON p.item_id = i.id WHERE i.type = 2 AND (i.flags & 5) = 0 AND json_extract(p.props, '$.model') LIKE 'Model17' ORDER BY p.capture_date, i.name COLLATE NOCASE, i.id;
-- case 10: a topic's keywords and a rating of at least 4
SELECT DISTINCT i.id FROM item i JOIN photo p ON p.item_id = i.id JOIN photo_keyword pk ON pk.item_id = i.id JOIN keyword k ON k.id = pk.keyword_id WHERE i.type = 2 AND (i.flags & 5) = 0 AND (k.path = 'Topic1' OR k.path LIKE 'Topic1|%') AND p.rating >= 4 ORDER BY p.capture_date, i.name COLLATE NOCASE, i.id;
