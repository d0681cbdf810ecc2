-- Secondary stock, maximum quantity per item and automatic composition.
ALTER TABLE produto ADD COLUMN quantidadeestoquesecundario double precision DEFAULT 0;
ALTER TABLE produto ADD COLUMN venderestoquesecundario boolean DEFAULT false;
ALTER TABLE produto ADD COLUMN quantidademaxima double precision DEFAULT 0;
ALTER TABLE produto ADD COLUMN registraritenscompostoindividualmente boolean DEFAULT false;

ALTER TABLE produtovenda ADD COLUMN estoquesecundario boolean DEFAULT false;
ALTER TABLE produtovenda ADD COLUMN naoalteraestoque boolean DEFAULT false;
ALTER TABLE produtovenda ADD COLUMN codproducao integer;

ALTER TABLE producaoproduto ADD COLUMN estoquesecundario boolean DEFAULT false;

DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM information_schema.columns
                   WHERE table_name = 'configuracao' AND column_name = 'utilizabaixaautomaticacomposicao') THEN
        ALTER TABLE configuracao ADD COLUMN utilizabaixaautomaticacomposicao boolean DEFAULT false;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM information_schema.columns
                   WHERE table_name = 'configuracao' AND column_name = 'prodbaixardireto') THEN
        ALTER TABLE configuracao ADD COLUMN prodbaixardireto boolean DEFAULT false;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM information_schema.columns
                   WHERE table_name = 'configuracao' AND column_name = 'estoquenegativo') THEN
        ALTER TABLE configuracao ADD COLUMN estoquenegativo boolean DEFAULT false;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM information_schema.columns
                   WHERE table_name = 'configuracao' AND column_name = 'alertaquantidademaxima') THEN
        ALTER TABLE configuracao ADD COLUMN alertaquantidademaxima boolean DEFAULT false;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM information_schema.columns
                   WHERE table_name = 'configuracao' AND column_name = 'utilizarbaixaestoquerestaurante') THEN
        ALTER TABLE configuracao ADD COLUMN utilizarbaixaestoquerestaurante boolean DEFAULT false;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM information_schema.columns
                   WHERE table_name = 'configuracao' AND column_name = 'restaurante') THEN
        ALTER TABLE configuracao ADD COLUMN restaurante boolean DEFAULT false;
    END IF;
END $$;

ALTER TABLE configuracao2 ADD COLUMN IF NOT EXISTS pdvbaixaestoquesomenteaofinalizarvenda boolean DEFAULT false;
